// The printout of a list, compared byte for byte: CP437 text, CR LF line ends, the rules, and
// each kind of appointment line.
#include "printing/list_printout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/record_collection.h"
#include "dates/calendar.h"

namespace printing {
namespace {

using customers::CustomerRecord;
using customers::RecordCollection;

const dates::DayNumber kToday = dates::EncodeDate(7, 3, 1994);  // a Monday

// A next of 0 stands for no appointment and prints as "offen". With the default empty comment the
// entry prints two lines, not three.
CustomerRecord Customer(std::string_view name, dates::DayNumber next,
                        customers::AppointmentState state, std::string_view comment = "") {
  CustomerRecord r;
  r.SetName(customers::Name(name));
  r.SetNextAppointment(next);
  r.SetState(state);
  r.SetComment(customers::Comment(comment));
  return r;
}

// The heading and the 30-character rule that open every printout of this date.
std::string Opening(std::string_view heading) {
  // The date is written out here, so a change of kToday must be made here too. PrintList builds
  // the 30 characters from five pieces of six.
  return std::string(heading) + "  vom 7.3.1994\r\n" + std::string(30, '\xC4') + "\r\n";
}
const std::string kRule6 = std::string(6, '\xC4') + "\r\n";

// The heading passed in is not empty, so the empty result shows that the heading and its rule are
// dropped too.
TEST(ListPrintout, EmptyListPrintsNothingAtAll) {
  RecordCollection list(customers::KeyKind::kName, customers::CollectionRole::kCustomerTable);
  EXPECT_EQ(PrintList(list, "Kundendatenbank", kToday), "");
}

TEST(ListPrintout, EachKindOfAppointmentAsOneBlock) {
  // Some umlauts are octal because a hex escape takes every hex digit that follows: "\x84" before
  // "chster" would swallow the "c". Before "umnis" or "ller" the hex form ends by itself.
  struct Case {
    const char* name;
    CustomerRecord record;
    std::string block;  // lines 1 to 3 of the entry, without the rule after it
  } cases[] = {
      {"due today", Customer("Adler", kToday, customers::kScheduled),
       "  1)  Kunde: Adler\r\n"
       "n\204chster Termin am Mo,7.3.1994    Terminvers\x84umnis: 0 Tage\r\n"},
      {"overdue, with a comment",
       Customer("M\x81ller", kToday - 10, customers::kScheduled, "ruft zur\201ck"),
       "  1)  Kunde: M\x81ller\r\n"
       "n\204chster Termin am Fr,25.2.1994    Terminvers\x84umnis: 1 Woche 3 Tage\r\n"
       "ruft zur\201ck\r\n"},
      {"within the grace period", Customer("Berg", kToday + 3, customers::kScheduled),
       "  1)  Kunde: Berg\r\n"
       "n\204chster Termin am Do,10.3.1994    Schonfrist      : 3 Tage\r\n"},
      {"unscheduled, with a comment", Customer("Cramer", 0, customers::kUnscheduled, "kein Bedarf"),
       "  1)  Kunde: Cramer\r\n"
       "n\204chster Termin am offen    \r\n"
       "kein Bedarf\r\n"},
      {"scheduled without a date", Customer("Dietz", 0, customers::kScheduled),
       "  1)  Kunde: Dietz\r\n"
       "n\204chster Termin am offen    \r\n"},
      {"in work, even when overdue", Customer("Ebert", kToday - 30, customers::kInWork),
       "  1)  Kunde: Ebert\r\n"
       "n\204chster Termin am Sa,5.2.1994    Termin in Arbeit\r\n"},
      {"a state the program never writes",
       Customer("Fink", kToday + 1, customers::AppointmentState{9}),
       "  1)  Kunde: Fink\r\n"
       "n\204chster Termin am Di,8.3.1994    ZustandsFehler!\r\n"},
  };
  // Each case gets a list of its own, so its number is always 1 and the whole printout is one
  // opening, one block and one rule. Due today counts as overdue by 0 days, and a scheduled entry
  // without a date ends after the four blanks, since no difference is taken from day 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordCollection list(customers::KeyKind::kName, customers::CollectionRole::kCustomerTable);
    ASSERT_TRUE(list.InsertCopy(c.record));
    EXPECT_EQ(PrintList(list, "Kundendatenbank", kToday),
              Opening("Kundendatenbank") + c.block + kRule6);
  }
}

// By name Albers would come before Zeller; by appointment yesterday's date comes first. The
// numbers follow the position in the list.
TEST(ListPrintout, EntriesFollowInListOrderEachWithItsRule) {
  // A due list is ordered by appointment, not by name.
  RecordCollection list(customers::KeyKind::kNextAppointment, customers::CollectionRole::kDueList);
  ASSERT_TRUE(list.InsertCopy(Customer("Zeller", kToday - 1, customers::kScheduled)));
  ASSERT_TRUE(list.InsertCopy(Customer("Albers", kToday + 400, customers::kScheduled)));
  // The deadline text is made from the day count alone: 400 is 365 + 30 + 5, so 1 year, 1 month
  // and 5 days. Counted on the calendar, 7.3.1994 to 11.4.1995 would leave only 4 days.
  EXPECT_EQ(PrintList(list, "Mahnungen", kToday),
            Opening("Mahnungen") +
                "  1)  Kunde: Zeller\r\n"
                "n\204chster Termin am So,6.3.1994    Terminvers\x84umnis: 1 Tag\r\n" +
                kRule6 +
                "  2)  Kunde: Albers\r\n"
                "n\204chster Termin am "
                "Di,11.4.1995    Schonfrist      : 1 Jahr 1 Monat 5 Tage\r\n" +
                kRule6);
}

// The width of 3 is a minimum: 9 gets two blanks, 99 one, 999 none, and 1000 pushes the rest of
// its line one column to the right.
TEST(ListPrintout, NumbersWidenTheirFieldBeyondThreeDigits) {
  RecordCollection list(customers::KeyKind::kName, customers::CollectionRole::kCustomerTable);
  for (int i = 1; i <= 1001; ++i) {
    char name[16];
    // The zero padding makes name order equal number order, so that entry n is the customer with
    // number n; unpadded, K10 would sort before K2.
    std::snprintf(name, sizeof name, "K%04d", i);
    ASSERT_TRUE(list.InsertCopy(Customer(name, 0, customers::kUnscheduled)));
  }
  const std::string out = PrintList(list, "Kundendatenbank", kToday);
  const std::string block_end = "n\204chster Termin am offen    \r\n" + kRule6;
  // The leading line end pins the start of the line, so a blank too many or too few before the
  // number is not found.
  for (const char* want : {"\r\n  9)  Kunde: K0009\r\n", "\r\n 99)  Kunde: K0099\r\n",
                           "\r\n999)  Kunde: K0999\r\n", "\r\n1000)  Kunde: K1000\r\n"}) {
    EXPECT_NE(out.find(want), std::string::npos) << want;
  }
  // The last block, byte for byte, ends the printout.
  const std::string last = "1001)  Kunde: K1001\r\n" + block_end;
  // Without this check a shorter printout would make the unsigned subtraction below wrap, and
  // substr would throw.
  ASSERT_GE(out.size(), last.size());
  EXPECT_EQ(out.substr(out.size() - last.size()), last);
  // Every block has its short rule (the long one after the heading is not counted).
  const std::string short_rule = "\n" + kRule6;
  // The rule is searched with the line end before it and after it. The long rule cannot match, as
  // its seventh character is another line character and not a CR.
  size_t rules = 0;
  for (size_t pos = out.find(short_rule); pos != std::string::npos;
       pos = out.find(short_rule, pos + 1)) {
    ++rules;
  }
  EXPECT_EQ(rules, 1001u);
}

}  // namespace
}  // namespace printing
