// The customer dialog: the readings of its date fields, the record its fields give, the store
// steps of both modes with a taken name, and the two dialogs run from the customer list.
#include "dialogs/customer_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dates/calendar.h"
#include "dialogs/customer_list.h"
#include "platform/cp437.h"
#include "testing/fake_print_spooler.h"
#include "testing/fake_terminal.h"
#include "testing/fixed_today.h"
#include "tui/command_set.h"
#include "tui/program.h"

namespace dialogs {
namespace {

using customers::CustomerRecord;
using customers::RecordCollection;
using dates::EncodeDate;

const dates::DayNumber kToday = EncodeDate(7, 3, 1994);
// The date unit on that day.
const dates::Today& TodayUnit() {
  static fwtest::FixedToday fixed(1994, 3, 7);
  return fixed.today;
}
// A standard deadline other than the date unit's own, so that the one handed in shows.
const EntryDates kDates{kToday, 10, &TodayUnit()};

CustomerDialogData Fields(std::string_view name, std::string_view first = "",
                          std::string_view last = "", std::string_view next = "",
                          uint16_t in_work = 0) {
  CustomerDialogData d;
  d.name = customers::Name(platform::Cp(name));
  d.first_contact = DateField(first);
  d.last_contact = DateField(last);
  d.next_appointment = DateField(next);
  d.in_work = in_work;
  return d;
}

TEST(CustomerDialogReadings, ContactDatesAndTheNextAppointment) {
  struct Case {
    const char* text;
    dates::DayNumber contact;
    dates::DayNumber next;
  } const kCases[] = {
      {"", kToday, kToday + 10},
      {"-", 0, 0},
      {"1.2.1993", EncodeDate(1, 2, 1993), EncodeDate(1, 2, 1993)},
      {"-3 Tage", kToday - 3, kToday - 3},  // a deadline in a contact field
      {"3 Wochen", kToday + 21, kToday + 21},
      {"31.4.1994", 0, 0},  // neither a date nor a deadline
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ReadContactDate(c.text, kDates), c.contact) << c.text;
    EXPECT_EQ(ReadNextAppointment(c.text, kDates), c.next) << c.text;
  }
}

TEST(CustomerDialogRecord, TheStateFollowsTheAppointmentAndInWork) {
  struct Case {
    const char* next;
    uint16_t in_work;
    customers::AppointmentState want;
  } const kCases[] = {
      {"", 0, customers::kScheduled},      {"", 1, customers::kInWork},
      {"-", 0, customers::kUnscheduled},   {"-", 1, customers::kUnscheduled},
      {"1.1.1990", 1, customers::kInWork},  // an appointment in the past is still one
  };
  CustomerRecord base;
  base.SetState(customers::kInWork);
  base.bytes[0] = 0x55;    // Reserved0
  base.bytes[150] = 0x66;  // within Reserved
  base.SetEditDate(1);
  for (const Case& c : kCases) {
    const CustomerRecord r =
        RecordFromDialog(base, Fields("Abel", "", "", c.next, c.in_work), kDates);
    EXPECT_EQ(r.State(), c.want) << c.next << c.in_work;
    EXPECT_EQ(r.bytes[0], 0);
    EXPECT_EQ(r.bytes[150], 0);
    EXPECT_EQ(r.EditDate(), kToday);
  }
}

TEST(CustomerDialogRecord, TheChangeDialogShowsTheStoredFields) {
  CustomerRecord r;
  r.SetName(customers::Name("Abel"));
  r.SetFirstContact(EncodeDate(1, 2, 1993));
  r.SetNextAppointment(EncodeDate(14, 12, 1994));
  r.SetKinds(customers::kTalk);
  r.SetState(customers::kInWork);
  r.SetComment(customers::Comment("ruft an"));
  CustomerDialogData d = DialogDataOf(r);
  EXPECT_EQ(d.name.view(), "Abel");
  EXPECT_EQ(d.first_contact.view(), "1.2.1993");
  EXPECT_EQ(d.last_contact.view(), "-");
  EXPECT_EQ(d.next_appointment.view(), "14.12.1994");
  EXPECT_EQ(d.kinds, customers::kTalk);
  EXPECT_EQ(d.in_work, 1);
  EXPECT_EQ(d.comment.view(), "ruft an");
  r.SetState(customers::kScheduled);
  EXPECT_EQ(DialogDataOf(r).in_work, 0);
  // Unchanged fields give the record back.
  EXPECT_TRUE(customers::SameContents(RecordFromDialog(r, DialogDataOf(r), kDates), [&] {
    CustomerRecord want = r;
    want.SetEditDate(kToday);
    return want;
  }()));
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    for (const char* name : {"Abel", "Berger", "Schmidt"}) {
      CustomerRecord r;
      r.SetName(customers::Name(name));
      r.SetNextAppointment(kToday + 5);
      table_.InsertCopy(r);
    }
    table_.set_modified(false);
  }
  RecordCollection table_{customers::KeyKind::kName, customers::CollectionRole::kCustomerTable};
};

TEST_F(StoreTest, ANewCustomerGoesToItsPlaceInNameOrder) {
  EXPECT_EQ(StoreNewCustomer(table_, Fields("Fischer"), kDates), 2);
  const CustomerRecord& r = table_.At(2);
  EXPECT_EQ(r.FirstContact(), kToday);
  EXPECT_EQ(r.LastContact(), kToday);
  EXPECT_EQ(r.NextAppointment(), kToday + 10);
  EXPECT_EQ(r.State(), customers::kScheduled);
  EXPECT_EQ(r.EditDate(), kToday);
  EXPECT_TRUE(table_.modified());
  EXPECT_EQ(StoreNewCustomer(table_, Fields("Zander", "", "", "-"), kDates), 4);
  EXPECT_EQ(table_.At(4).State(), customers::kUnscheduled);
}

TEST_F(StoreTest, ANameTakenInComparisonFormIsRefusedAndNothingChanges) {
  EXPECT_EQ(StoreNewCustomer(table_, Fields("BERGER"), kDates), -1);
  EXPECT_EQ(StoreChangedCustomer(table_, 0, Fields("schmidt"), kDates), -1);
  EXPECT_EQ(table_.ItemCount(), 3);
  EXPECT_EQ(table_.At(0).GetName().view(), "Abel");
  EXPECT_EQ(table_.At(0).EditDate(), 0);
  EXPECT_FALSE(table_.modified());
}

TEST_F(StoreTest, AChangeFollowsTheCustomerToItsNewPlace) {
  struct Case {
    int32_t index;
    const char* name;
    int32_t want;
  } const kCases[] = {
      {0, "Zander", 2},  // Abel moves to the end
      {2, "Aal", 0},     // Zander to the front
      {1, "Berger", 1},  // Berger keeps its place
      {1, "BERGER", 1},  // its own name in other letters
      {0, "Aal 2", 0},   // a new name at the same place
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(StoreChangedCustomer(table_, c.index, Fields(c.name, "", "-", "-3 Tage"), kDates),
              c.want)
        << c.name;
    EXPECT_EQ(table_.ItemCount(), 3);
    EXPECT_EQ(table_.At(c.want).GetName().view(), c.name);
    EXPECT_EQ(table_.At(c.want).NextAppointment(), kToday - 3);
    EXPECT_EQ(table_.At(c.want).LastContact(), 0);
  }
}

// The dialogs run from the list window (76x22 at columns 2..77, rows 1..22); the customer
// dialog is 65x17 at columns 7..71, rows 4..20.
class CustomerDialogUiTest : public StoreTest {
 protected:
  CustomerDialogUiTest() : app_(&term_) { app_.Initialize(); }
  ~CustomerDialogUiTest() override { EXPECT_TRUE(term_.ScriptDone()); }
  std::string Row(int x, int y, int width) const { return term_.Text(7 + x, 4 + y, width); }
  // The list window's position line.
  std::string Position() const { return term_.Text(22, 2, 8); }
  bool OnScreen(std::string_view text) const {
    for (const std::string& line : term_.Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  uint16_t Open() { return OpenCustomerList(app_, table_, kDates, &search_, &spooler_); }

  fwtest::FakeTerminal term_;
  tui::Program app_;
  SearchSettings search_;
  fwtest::FakePrintSpooler spooler_;
};

TEST_F(CustomerDialogUiTest, EnterInTheListStartsANewCustomerWhoseDialogHasNoDefaultButton) {
  term_.Enter();  // "~N~eu" is the list window's default button
  term_.Then([&] {
    EXPECT_EQ(Row(0, 0, 65), "╔═[■]═════════════════════ neuer Kunde ═════════════════════════╗");
    EXPECT_EQ(Row(1, 2, 12), "  Name:     ");
    EXPECT_EQ(Row(1, 11, 36), "  nächster Termin:                  ");
    EXPECT_FALSE(OnScreen("Zustand"));
    EXPECT_EQ(app_.GetHelpCtx(), kHcNewCustomer);
  });
  term_.Type("Müller");
  term_.Enter();  // nothing: the dialog stays
  term_.Then([&] { EXPECT_TRUE(OnScreen("neuer Kunde")); });
  term_.Tab();
  term_.Tab();
  term_.Type("-2 Tage");  // last contact
  term_.Alt('k');
  term_.Then([&] {
    EXPECT_EQ(Position(), "Pos=3/4 ");  // Abel, Berger, Müller, Schmidt
    EXPECT_EQ(term_.Text(4, 5, 20), " Müller             ");
    EXPECT_EQ(term_.Text(4, 18, 30), "letzter Kontakt am 5.3.1994   ");
  });
  term_.Esc();
  Open();
  EXPECT_EQ(table_.FindByName("MUELLER"), 2);
}

TEST_F(CustomerDialogUiTest, TheChangeDialogShowsTheCustomerAndEnterStoresIt) {
  term_.Key(platform::TermKey::kDown);  // Berger
  term_.Alt('d');
  term_.Then([&] {
    EXPECT_EQ(Row(0, 0, 65), "╔═[■]══════════════════════ Änderung ═══════════════════════════╗");
    EXPECT_EQ(Row(13, 2, 10), " Berger   ");
    EXPECT_EQ(Row(20, 11, 16), " 12.3.1994      ");
    EXPECT_EQ(Row(37, 11, 24), " Zustand  [ ] in Arbeit ");
    EXPECT_EQ(app_.GetHelpCtx(), kHcChangeCustomer);
  });
  term_.Key(platform::TermKey::kEnd);
  term_.Type("er");  // "Bergerer"
  term_.Alt('z');
  term_.Type(" ");  // marks "in Arbeit"
  term_.Enter();    // OK is the default button here
  term_.Then([&] { EXPECT_EQ(Position(), "Pos=2/3 "); });
  term_.Esc();
  Open();
  ASSERT_EQ(table_.FindByName("Bergerer"), 1);
  EXPECT_EQ(table_.At(1).State(), customers::kInWork);
}

// The name line refuses a name that another customer has in comparison form, whether the line is
// left or the dialog is closed with OK; the date lines refuse a text that is neither a date nor a
// deadline. The focus stays on the line with the text as typed, and neither Esc nor "~A~bbruch"
// judges anything.
TEST_F(CustomerDialogUiTest, ATakenNameOrANonDateIsRefusedOnTheSpotAndCancellingAsksNothing) {
  CustomerRecord aerger;
  aerger.SetName(customers::Name(platform::Cp("Ärger")));
  table_.InsertCopy(aerger);  // Abel, Ärger, Berger, Schmidt
  table_.set_modified(false);
  const std::vector<std::string> kNameBox = {"Name ungültig oder", "bereits in Liste !"};
  const std::vector<std::string> kDateBox = {"Ihre Eingabe ist weder", "ein gültiges Datum noch",
                                             "eine gültige Frist !"};
  int refused = 0;
  // The line's text begins one cell right of its left edge.
  struct Line {
    int x, y;
  } const kName{13, 2}, kFirstContact{20, 4};
  auto expect_refused = [&](const std::vector<std::string>& box, Line line, std::string typed) {
    term_.Then([this, box] {
      for (const std::string& line : box) EXPECT_TRUE(OnScreen(line)) << line;
    });
    term_.Enter();  // closes the box
    term_.Then([this, box, line, typed, &refused] {
      ++refused;
      EXPECT_FALSE(OnScreen(box[0]));
      EXPECT_EQ(term_.cursor().y, 4 + line.y) << typed;
      EXPECT_EQ(Row(line.x + 1, line.y, static_cast<int>(typed.size())), typed);
    });
  };
  struct Case {
    const char* typed;
    bool by_ok;  // otherwise by Tab
  } const kNames[] = {
      {"BERGER", false},  // differs only in case
      {"AErger", true},   // "AE" written for "Ä"
      {"a b e l", true},  // blanks are not part of the comparison form
      {" -.,", false},    // nothing left in comparison form
  };
  term_.Alt('n');
  for (const Case& c : kNames) {
    term_.Bytes("\x19");  // Ctrl-Y empties the line
    term_.Type(c.typed);
    if (c.by_ok) {
      term_.Alt('k');
    } else {
      term_.Tab();
    }
    expect_refused(kNameBox, kName, c.typed);
  }
  term_.Esc();  // leaves the dialog with a taken name in it, without a box
  term_.Then([&] {
    EXPECT_FALSE(OnScreen("neuer Kunde"));
    EXPECT_FALSE(OnScreen(kNameBox[0]));
  });
  term_.Key(platform::TermKey::kEnd);  // Schmidt
  term_.Alt('d');
  term_.Alt('1');
  term_.Type("bald");
  term_.Tab();
  expect_refused(kDateBox, kFirstContact, "bald");
  term_.Alt('k');
  expect_refused(kDateBox, kFirstContact, "bald");
  term_.Alt('a');  // "~A~bbruch" with the bad date still in the line
  term_.Then([&] {
    EXPECT_FALSE(OnScreen(platform::Cp("Änderung")));
    EXPECT_FALSE(OnScreen(kDateBox[0]));
    EXPECT_EQ(Position(), "Pos=4/4 ");
  });
  term_.Esc();
  Open();
  EXPECT_EQ(refused, 6);
  EXPECT_EQ(table_.ItemCount(), 4);
  EXPECT_EQ(table_.At(3).GetName().view(), "Schmidt");
  EXPECT_FALSE(table_.modified());
}

}  // namespace
}  // namespace dialogs
