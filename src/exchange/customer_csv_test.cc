/*
 * Runs customers through ExportCsv and ImportCsv against a fixed date and an in-memory file
 * system, and checks file bytes, record bytes and message texts. Exports go from a table into a
 * file that is compared literally or handed to ImportCsv, which fills a second table for a
 * record-by-record comparison. Hand-written files cover what the export does not produce: other
 * separators, encodings and line ends, dialog-style dates, and rows that must be refused. The
 * refusal cases share one table across many imports, so they also depend on a failed import
 * leaving it as it was.
 */
#include "exchange/customer_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "platform/cp437.h"
#include "testing/fixed_today.h"
#include "testing/mem_file_system.h"

namespace exchange {
namespace {

using customers::CustomerRecord;
using customers::RecordCollection;

// What an export's first line must be, byte for byte, and also the prefix for hand-written
// imports. The literal is split after \xA4 because a hex escape takes in as many hex digits as
// follow, and the "c" of "chster" is one.
constexpr char kHeader[] =
    "\xEF\xBB\xBFName;1. Kontakt;letzter Kontakt;Ergebnis;n\xC3\xA4"
    "chster Termin;Zustand;"
    "Kommentar;bearbeitet am\r\n";

// Builds a record from readable arguments. The two texts come in as UTF-8 and pass through
// platform::Cp, since the record holds code page bytes. A day of 0 stands for no date, and kinds
// is a set of bits.
CustomerRecord Customer(std::string_view utf8_name, dates::DayNumber first, dates::DayNumber last,
                        customers::ContactKinds kinds, dates::DayNumber next,
                        std::string_view utf8_comment, customers::AppointmentState state,
                        dates::DayNumber edited) {
  CustomerRecord r;
  r.SetName(customers::Name(platform::Cp(utf8_name)));
  r.SetFirstContact(first);
  r.SetLastContact(last);
  r.SetKinds(kinds);
  r.SetNextAppointment(next);
  r.SetComment(customers::Comment(platform::Cp(utf8_comment)));
  r.SetState(state);
  r.SetEditDate(edited);
  return r;
}

// GoogleTest constructs this fixture anew for each test, so both tables start out empty and the
// file system holds no earlier export. By convention here, table is the source of an export or the
// target of a hand-written import, and empty receives what comes back.
class CustomerCsv : public ::testing::Test {
 protected:
  // The CSV file that the export writes of the table.
  std::string Exported(const RecordCollection& from) {
    // ExportCsv returns nothing and leaves write failures in out, so the result of WriteExport is
    // the place where one shows. It has to be an EXPECT: the ASSERT macros return without a value
    // and do not compile in a function that returns a string.
    EXPECT_EQ(WriteExport(files, "/out.csv", [&from](OutputFile& out) { ExportCsv(from, out); }),
              0);
    return files.File("/out.csv").value_or("");
  }
  // Keeps the texts alone, so that a whole result can be compared with a plain list. The line is
  // still covered, as the texts compared here carry their "Zeile n".
  static std::vector<std::string> ProblemTexts(const ImportResult& result) {
    std::vector<std::string> texts;
    for (const ImportProblem& p : result.problems) texts.push_back(p.text);
    return texts;
  }

  fwtest::FixedToday today;  // Saturday 5.3.1994
  // Members are initialized in the order of their declaration, so this one has to stay below
  // today, whose number it copies.
  const dates::DayNumber day = today.today.Number();
  fwtest::MemFileSystem files;
  RecordCollection table{customers::KeyKind::kName, customers::CollectionRole::kCustomerTable};
  RecordCollection empty{customers::KeyKind::kName, customers::CollectionRole::kCustomerTable};
};

TEST_F(CustomerCsv, ExportWritesTheFormASpreadsheetOpens) {
  // Inserted before "Abel" but expected after it: the rows follow the table's order by name, not
  // the order of insertion. 728368 is 5.3.1994, and 728400, 32 days later, is 6.4.1994. The last
  // character of the comment is the code page's glyph for a control byte; the import refuses it,
  // so this record is only exported.
  table.InsertCopy(Customer("Müller; \"Söhne\"", 728368, 0, customers::kVisit | customers::kTalk,
                            728400, "sagt \"ja\";\xE2\x98\xBA", customers::kInWork, 728369));
  // The emptiest row: a day of 0 writes nothing between its separators, no kinds give "/", and the
  // state is still written as a word.
  table.InsertCopy(Customer("Abel", 0, 0, 0, 0, "", customers::kUnscheduled, 0));
  EXPECT_EQ(Exported(table), std::string(kHeader) +
                                 "Abel;;;/;;terminlos;;\r\n"
                                 "\"M\xC3\xBCller; \"\"S\xC3\xB6hne\"\"\";1994-03-05;;"
                                 "\"Besuch, Gespr\xC3\xA4"
                                 "ch\";1994-04-06;in Arbeit;"
                                 "\"sagt \"\"ja\"\";\xE2\x98\xBA\";1994-03-06\r\n");
  // Years below 1000 keep four digits, so that no spreadsheet reads a two-digit year.
  RecordCollection early{customers::KeyKind::kName, customers::CollectionRole::kCustomerTable};
  // The ends of the date range: day 1 is the first that AppendDate writes, as 0000-01-01, and
  // kLastDay is 2500-12-31, the last year ReadIsoDate takes. Year 94 is padded to 0094. The
  // leading blank alone is enough to put the comment in quotes.
  early.InsertCopy(Customer("Fr\u00FCh", 1, dates::EncodeDate(5, 6, 94), 0, 0, " Blank vorn",
                            customers::kUnscheduled, dates::kLastDay));
  EXPECT_EQ(Exported(early), std::string(kHeader) +
                                 "Fr\xC3\xBCh;0000-01-01;0094-06-05;/;;terminlos;\" Blank vorn\";"
                                 "2500-12-31\r\n");
}

TEST_F(CustomerCsv, ExportAndImportGiveTheSameRecordsByteForByte) {
  // Lengths count in code page bytes, one per character: the seven letters, the semicolon and the
  // quote make 9, so 31 times "x" fills the name to 40. The same start takes 16 bytes in UTF-8.
  // The comment's first 23 characters are filled up to 80 in the same way.
  const std::string longest_name = "ÄÖÜäöüß;\"" + std::string(40 - 9, 'x');
  const std::string longest_comment = "Kommentar; mit \"Zitat\" " + std::string(80 - 23, 'k');
  // For equal bytes these records must avoid two values the import fills in: an empty edit date
  // comes back as today, so all have one, and a scheduled customer is written with an empty state,
  // which reads as scheduled only when there is a next appointment. The kinds value 31 sets all
  // five known bits, 1 + 2 + 4 + 8 + 16.
  const CustomerRecord kRecords[] = {
      Customer(longest_name, 1, 2, 31, 3, longest_comment, customers::kScheduled, 4),
      // Dates a spreadsheet would shift to another century in two-digit form, and the days of the
      // program's calendar that the real one lacks.
      Customer("1944 und 2050", dates::EncodeDate(1, 1, 1944), dates::EncodeDate(1, 1, 2050),
               customers::kVisit | customers::kTalk, dates::EncodeDate(29, 2, 1900),
               "3,5 DM; \"Besuch, Gespr\u00E4ch\"", customers::kScheduled,
               dates::EncodeDate(29, 2, 2100)),
      Customer("Zweig, Emil", day - 400, day - 1, customers::kSample, day + 21, "",
               customers::kScheduled, day),
      Customer("ohne Termin", 0, 0, 0, 0, "nichts", customers::kUnscheduled, day - 9),
      Customer("in Arbeit", day, day, customers::kOther, day - 3, "läuft", customers::kInWork, day),
      Customer("Jahr 2500", dates::EncodeDate(31, 12, 2500), 0, 0, dates::EncodeDate(1, 1, 2500),
               "", customers::kScheduled, 1),
  };
  for (const CustomerRecord& r : kRecords) ASSERT_TRUE(table.InsertCopy(r));
  // Makes sure that both texts sit exactly at the limit: one character more and ReadCsvRow would
  // refuse the row, one fewer and the longest case would go untested.
  ASSERT_EQ(platform::Cp(longest_name).size(), 40u);
  ASSERT_EQ(platform::Cp(longest_comment).size(), 80u);

  const ImportResult result = ImportCsv(Exported(table), today.today, empty);
  // The streamed message is evaluated only when the check fails, and then there is at least one
  // problem, so the index 0 does not reach into an empty list.
  EXPECT_TRUE(result.problems.empty()) << ProblemTexts(result)[0];
  EXPECT_EQ(result.added, table.ItemCount());
  EXPECT_TRUE(empty.modified());
  ASSERT_EQ(empty.ItemCount(), table.ItemCount());
  for (int32_t i = 0; i < table.ItemCount(); ++i) {
    // Both tables are ordered by name, so equal indexes hold the same customer. Comparing the raw
    // bytes also covers the reserved ones, which no getter shows and which the import leaves at
    // zero.
    EXPECT_EQ(empty.At(i).bytes, table.At(i).bytes) << table.At(i).GetName().str();
  }
}

TEST_F(CustomerCsv, ImportReadsAsTheDialogsReadAndTakesCommas) {
  // The header holds neither ";" nor a tab, so SeparatorOf settles on ",", and cells with commas
  // of their own need quotes. There is no byte-order mark either, and the lines end in LF alone.
  const std::string text =
      "Name,1. Kontakt,letzter Kontakt,Ergebnis,n\xC3\xA4"
      "chster Termin,Zustand,Kommentar,"
      "bearbeitet am\n"
      "Heute,heute,-1 Tag,\"muster,  SONSTIGES\",3 Wochen,,\"a, b\",14.12.1994\n"
      "\n"
      "Strich,,1.1.,,-,terminlos,,\n"
      // Rows written by hand: no state and no "bearbeitet am" mean what the dialog makes of them.
      "Ohne Zustand,1994-03-05, 05.03.1994 ,,-,,,\n"
      "Leer,,,,,,,\n"
      "Mit Termin,,,,1994-3-26,,,2.1.0001\n";
  const ImportResult result = ImportCsv(text, today.today, table);
  ASSERT_TRUE(result.problems.empty()) << ProblemTexts(result)[0];
  // Five customers: neither the header nor the empty line between the rows counts.
  ASSERT_EQ(result.added, 5);
  EXPECT_EQ(result.encoding, TextEncoding::kUtf8);
  const int ohne = table.FindByName("Ohne Zustand");
  // ASSERT rather than EXPECT, because a name that is not found gives a negative index, which must
  // not go on to At.
  ASSERT_GE(ohne, 0);
  EXPECT_EQ(table.At(ohne).FirstContact(), day);
  EXPECT_EQ(table.At(ohne).LastContact(), day);
  EXPECT_EQ(table.At(ohne).State(), customers::kUnscheduled);
  EXPECT_EQ(table.At(ohne).EditDate(), day);
  const int leer = table.FindByName("Leer");
  ASSERT_GE(leer, 0);
  EXPECT_EQ(table.At(leer).State(), customers::kUnscheduled);
  EXPECT_EQ(table.At(leer).NextAppointment(), 0);
  EXPECT_EQ(table.At(leer).EditDate(), day);
  const int mit = table.FindByName("Mit Termin");
  ASSERT_GE(mit, 0);
  EXPECT_EQ(table.At(mit).State(), customers::kScheduled);
  // "1994-3-26" is taken with a month of one digit; it lies 21 days after the fixed 5.3.1994.
  EXPECT_EQ(table.At(mit).NextAppointment(), day + 21);
  // "2.1.0001" has four digits in its year and so means the year 1, where "2.1.1" would be refused
  // as a two-digit year.
  EXPECT_EQ(table.At(mit).EditDate(), dates::EncodeDate(2, 1, 1));
  const CustomerRecord& heute = table.At(table.FindByName("Heute"));
  EXPECT_EQ(heute.GetName().str(), "Heute");
  EXPECT_EQ(heute.FirstContact(), day);
  // "-1 Tag" counts from today although the column's default is a date. A leading "-" is not among
  // the formula beginnings that ReadDayField turns away, unlike "+".
  EXPECT_EQ(heute.LastContact(), day - 1);
  // ReadKinds trims each word and compares it in upper case, so the extra blank and the mixed
  // spelling do not matter. "SONSTIGES" is a second name for the fifth kind, whose exported word
  // is "?".
  EXPECT_EQ(heute.Kinds(), customers::kSample | customers::kOther);
  EXPECT_EQ(heute.NextAppointment(), day + 21);
  EXPECT_EQ(heute.State(), customers::kScheduled);
  EXPECT_EQ(heute.GetComment().str(), "a, b");
  EXPECT_EQ(heute.EditDate(), dates::EncodeDate(14, 12, 1994));
  const CustomerRecord& strich = table.At(table.FindByName("Strich"));
  EXPECT_EQ(strich.FirstContact(), 0);
  // "1.1." ends in a dot and so has no year digits: HasTwoDigitYear lets it pass, and the dialogs'
  // reading supplies the current year, 1994.
  EXPECT_EQ(strich.LastContact(), dates::EncodeDate(1, 1, 1994));
  EXPECT_EQ(strich.NextAppointment(), 0);
  EXPECT_EQ(strich.State(), customers::kUnscheduled);
}

TEST_F(CustomerCsv, EachBadRowGivesOneLineAndNothingIsAdded) {
  // Each row has a single fault, so that exactly one message is due. 29 February 2000 is among the
  // refused dates because the program's calendar lacks that day, although it has the one in 1900.
  // "94-03-05" is reported as no date rather than as a two-digit year, since HasTwoDigitYear knows
  // only parts separated by dots.
  const struct {
    const char* row;  // UTF-8, after the header
    std::string problem;
  } kCases[] = {
      {";;;;;;;", "Zeile 2: Name fehlt"},
      {"--;;;;;;;", platform::Cp("Zeile 2: Name ohne Buchstaben oder Ziffern: »--«")},
      // A long field is quoted in its first 40 characters only.
      {"12345678901234567890123456789012345678901;;;;;;;",
       platform::Cp(
           "Zeile 2: Name länger als 40 Zeichen: »1234567890123456789012345678901234567890...«")},
      {"A;;;Telefon, aber sehr sehr sehr sehr sehr lang;;;;",
       platform::Cp("Zeile 2: Spalte \"Ergebnis\": unbekannte Kontaktart: »Telefon, aber sehr "
                    "sehr sehr sehr sehr l...«")},
      // The code page's glyphs for control bytes would be stored as those bytes: ESC, BEL, DEL.
      {"\xE2\x86\x90]0;PWNED\xE2\x80\xA2;;;;;;;",
       platform::Cp(
           "Zeile 2: Spalte \"Name\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen")},
      {"A;;;;;;\xE2\x86\x90[6n;",
       platform::Cp("Zeile 2: Spalte \"Kommentar\": Zeichen außerhalb der Codepage 437 oder "
                    "Steuerzeichen")},
      {"Haus\xE2\x8C\x82;;;;;;;",
       platform::Cp(
           "Zeile 2: Spalte \"Name\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen")},
      {"Haus\x7F;;;;;;;",
       platform::Cp(
           "Zeile 2: Spalte \"Name\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen")},
      {"A;;;\xE2\x98\xBA;;;;",
       platform::Cp("Zeile 2: Spalte \"Ergebnis\": Zeichen außerhalb der Codepage 437 oder "
                    "Steuerzeichen")},
      {"Name\xE2\x82\xAB;;;;;;;",
       platform::Cp(
           "Zeile 2: Spalte \"Name\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen")},
      {"Na\xC3;;;;;;;",
       platform::Cp(
           "Zeile 2: Spalte \"Name\": Zeichen außerhalb der Codepage 437 oder Steuerzeichen")},
      {"A;;;;;;\"zwei\nZeilen\";",
       platform::Cp("Zeile 2: Spalte \"Kommentar\": Zeichen außerhalb der Codepage 437 oder "
                    "Steuerzeichen")},
      {"A;32.1.1994;;;;;;",
       platform::Cp("Zeile 2: Spalte \"1. Kontakt\": kein Datum: »32.1.1994«")},
      {"A;;irgendwann;;;;;",
       platform::Cp("Zeile 2: Spalte \"letzter Kontakt\": kein Datum: »irgendwann«")},
      {"A;;;;29.2.2000;;;",
       platform::Cp("Zeile 2: Spalte \"nächster Termin\": kein Datum: »29.2.2000«")},
      {"A;;;;;;;1.13.1994",
       platform::Cp("Zeile 2: Spalte \"bearbeitet am\": kein Datum: »1.13.1994«")},
      {"A;;;;2000-02-29;;;",
       platform::Cp("Zeile 2: Spalte \"nächster Termin\": kein Datum: »2000-02-29«")},
      {"A;;1994-13-01;;;;;",
       platform::Cp("Zeile 2: Spalte \"letzter Kontakt\": kein Datum: »1994-13-01«")},
      {"A;;;;2501-01-01;;;",
       platform::Cp("Zeile 2: Spalte \"nächster Termin\": kein Datum: »2501-01-01«")},
      {"A;94-03-05;;;;;;",
       platform::Cp("Zeile 2: Spalte \"1. Kontakt\": kein Datum: »94-03-05«")},
      // A spreadsheet's formula is never a date or a deadline.
      {"A;=HEUTE();;;;;;", platform::Cp("Zeile 2: Spalte \"1. Kontakt\": kein Datum: »=HEUTE()«")},
      {"A;;;;+3 Wochen;;;",
       platform::Cp("Zeile 2: Spalte \"nächster Termin\": kein Datum: »+3 Wochen«")},
      {"A;;;;;;;@1994",
       platform::Cp("Zeile 2: Spalte \"bearbeitet am\": kein Datum: »@1994«")},
      // The century of a two-digit year is never guessed.
      {"A;1.1.44;;;;;;",
       platform::Cp("Zeile 2: Spalte \"1. Kontakt\": Jahr mit zwei Ziffern: »1.1.44« (das "
                    "Jahrhundert wird nicht geraten: die Spalte im Tabellenprogramm mit "
                    "vierstelligen Jahren formatieren, TT.MM.JJJJ oder JJJJ-MM-TT)")},
      {"A;;01.01.50;;;;;",
       platform::Cp("Zeile 2: Spalte \"letzter Kontakt\": Jahr mit zwei Ziffern: »01.01.50« (das "
                    "Jahrhundert wird nicht geraten: die Spalte im Tabellenprogramm mit "
                    "vierstelligen Jahren formatieren, TT.MM.JJJJ oder JJJJ-MM-TT)")},
      {"A;;;;3.94;;;",
       platform::Cp("Zeile 2: Spalte \"nächster Termin\": Jahr mit zwei Ziffern: »3.94« (das "
                    "Jahrhundert wird nicht geraten: die Spalte im Tabellenprogramm mit "
                    "vierstelligen Jahren formatieren, TT.MM.JJJJ oder JJJJ-MM-TT)")},
      {"A;;;;;;;7",
       platform::Cp("Zeile 2: Spalte \"bearbeitet am\": Jahr mit zwei Ziffern: »7« (das "
                    "Jahrhundert wird nicht geraten: die Spalte im Tabellenprogramm mit "
                    "vierstelligen Jahren formatieren, TT.MM.JJJJ oder JJJJ-MM-TT)")},
      {"A;;;Telefon;;;;",
       platform::Cp("Zeile 2: Spalte \"Ergebnis\": unbekannte Kontaktart: »Telefon«")},
      {"A;;;;;Fehler;;",
       platform::Cp("Zeile 2: Spalte \"Zustand\": unbekannter Zustand: »Fehler«")},
      {"A;;;;;;;;x", "Zeile 2: 8 Felder erwartet, 9 gefunden"},
      {"A;;;", "Zeile 2: 8 Felder erwartet, 4 gefunden"},
      {"A;;;;;;\"offen", platform::Cp("Zeile 2: Anführungszeichen nicht geschlossen")},
      {"Bestand;;;;;;;", platform::Cp("Zeile 2: Kunde bereits in der Datenbank: »Bestand«")},
      {"BESTÄND;;;;;;;", platform::Cp("Zeile 2: Kunde bereits in der Datenbank: »BESTÄND«")},
  };
  table.InsertCopy(Customer("Bestand", 0, 0, 0, 0, "", customers::kUnscheduled, 0));
  // "BESTÄND" collides with this customer and not with "Bestand": in comparison form "Ä" equals
  // "ae".
  table.InsertCopy(Customer("Bestaend", 0, 0, 0, 0, "", customers::kUnscheduled, 0));
  // Clears whatever the two inserts left in the flag, so that the check in the loop speaks of the
  // imports alone.
  table.set_modified(false);
  for (const auto& c : kCases) {
    const std::string text = std::string(kHeader) + "Gut;;;;;;;\r\n" + "\r\n" + c.row + "\r\n";
    const ImportResult result =
        ImportCsv(std::string(kHeader) + c.row + "\r\nGut;;;;;;;\r\n", today.today, table);
    EXPECT_EQ(ProblemTexts(result), std::vector<std::string>{c.problem}) << c.row;
    EXPECT_EQ(result.added, 0);
    // Still the two customers from before the loop. Had "Gut" slipped in, the following cases
    // would also report it as already in the database and no longer give a single problem.
    EXPECT_EQ(table.ItemCount(), 2);
    EXPECT_FALSE(table.modified());
    // Good rows and empty lines before it do not hide its line number.
    const ImportResult later = ImportCsv(text, today.today, table);
    ASSERT_EQ(later.problems.size(), 1u) << c.row;
    EXPECT_EQ(later.problems[0].line, 4) << c.row;
  }
}

// Names and comments that a spreadsheet would run as formulas are written with an apostrophe
// before them, and the import gives the same records back; the other cells need no guard.
TEST_F(CustomerCsv, FormulaLikeNamesAndCommentsAreGuardedAndComeBackUnchanged) {
  const struct {
    const char* name;
    const char* comment;
  } kCases[] = {
      {"=1+2", "+49 30 1234"},
      {"-Strich", "@SUMME(A1:A9)"},
      {"'=eigenes Apostroph", "''-zwei"},
      {"'normal", "=HYPERLINK(\"http://x\";\"klick\")"},
  };
  for (const auto& c : kCases) {
    ASSERT_TRUE(table.InsertCopy(
        Customer(c.name, 0, 0, 0, day + 21, c.comment, customers::kScheduled, day)));
  }
  const std::string csv = Exported(table);
  // Each pattern has a line end on both sides, so it matches only a whole row, wherever the order
  // by name puts it. In the last one the apostrophe stands inside the quotes because GuardedCell
  // runs before AppendCsvField. The empty state between date and comment is how a scheduled
  // customer is written.
  for (const char* row : {"\r\n'=1+2;;;/;1994-03-26;;'+49 30 1234;1994-03-05\r\n",
                          "\r\n'-Strich;;;/;1994-03-26;;'@SUMME(A1:A9);1994-03-05\r\n",
                          "\r\n''=eigenes Apostroph;;;/;1994-03-26;;'''-zwei;1994-03-05\r\n",
                          "\r\n'normal;;;/;1994-03-26;;\"'=HYPERLINK(\"\"http://x\"\";\"\"klick\"\")\";"
                          "1994-03-05\r\n"}) {
    EXPECT_NE(csv.find(row), std::string::npos) << row << " not in\n" << csv;
  }
  const ImportResult result = ImportCsv(csv, today.today, empty);
  ASSERT_TRUE(result.problems.empty()) << ProblemTexts(result)[0];
  ASSERT_EQ(empty.ItemCount(), table.ItemCount());
  for (int32_t i = 0; i < table.ItemCount(); ++i) {
    EXPECT_EQ(empty.At(i).bytes, table.At(i).bytes) << table.At(i).GetName().str();
  }
}

// The forms in which spreadsheets save a CSV file: Windows-1252 with ";", UTF-16 with tabs
// ("Unicode text", and without its mark as other tools write it), line ends of CR alone; each is
// read with its encoding named.
TEST_F(CustomerCsv, ImportReadsTheEncodingsAndLineEndsSpreadsheetsWrite) {
  // Splits each code unit into bytes by hand, so the result does not depend on the byte order of
  // the machine running the test.
  auto utf16 = [](std::u16string_view text, bool little_endian, bool marked = true) {
    std::string bytes = !marked ? "" : little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t c : text) {
      const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
      // The braces build a string of exactly two characters. That matters because one of them is
      // often zero: "N" becomes 4E 00 in little-endian order, and a C string would end there.
      bytes += little_endian ? std::string{lo, hi} : std::string{hi, lo};
    }
    return bytes;
  };
  // The same customer as in the other forms below. With tabs in the header, the commas in this
  // text separate nothing, quoted or not. The empty appointment and state make the customer
  // unscheduled.
  const std::u16string tab_text =
      u"Name\t1. Kontakt\tletzter Kontakt\tErgebnis\tn\u00E4chster Termin\tZustand\tKommentar\t"
      u"bearbeitet am\r\n\"M\u00FCller, J\u00FCrgen\"\t1944-01-01\t01.01.2050\t\"Besuch, "
      u"Gespr\u00E4ch\"\t\t\t3,50 \u20AC \u201Eneu\u201C\t\r\n";
  const std::string ansi_header =
      "Name;1. Kontakt;letzter Kontakt;Ergebnis;n\xE4" "chster Termin;Zustand;Kommentar;"
      "bearbeitet am";
  const struct {
    const char* what;
    std::string file;
    TextEncoding encoding;
  } kCases[] = {
      {"Windows-1252", ansi_header + "\r\nM\xFCller, J\xFCrgen;1944-01-01;1.1.2050;Besuch, Gespr\xE4"
                       "ch;;;3,50 \x80 \x84neu\x93;\r\n",
       TextEncoding::kWindows1252},
      {"UTF-16 LE", utf16(tab_text, true), TextEncoding::kUtf16Le},
      {"UTF-16 BE", utf16(tab_text, false), TextEncoding::kUtf16Be},
      {"UTF-16 LE without mark", utf16(tab_text, true, false), TextEncoding::kUtf16Le},
      {"UTF-16 BE without mark", utf16(tab_text, false, false), TextEncoding::kUtf16Be},
      {"CR", "Name;1. Kontakt;letzter Kontakt;Ergebnis;n\xC3\xA4" "chster Termin;Zustand;Kommentar;"
             "bearbeitet am\r\"M\xC3\xBC" "ller, J\xC3\xBCrgen\";1944-01-01;1.1.2050;\"Besuch, Gespr\xC3\xA4"
             "ch\";;;3,50 \xE2\x82\xAC \xE2\x80\x9Eneu\xE2\x80\x9C;\r",
       TextEncoding::kUtf8},
  };
  for (const auto& c : kCases) {
    // A new table for each form, because all of them hold the same name and a second import into
    // one table would be refused as already present.
    RecordCollection into{customers::KeyKind::kName, customers::CollectionRole::kCustomerTable};
    const ImportResult result = ImportCsv(c.file, today.today, into);
    ASSERT_TRUE(result.problems.empty()) << c.what << ": " << ProblemTexts(result)[0];
    EXPECT_EQ(result.encoding, c.encoding) << c.what;
    ASSERT_EQ(into.ItemCount(), 1) << c.what;
    const CustomerRecord& r = into.At(0);
    EXPECT_EQ(r.GetName().str(), platform::Cp("Müller, Jürgen")) << c.what;
    EXPECT_EQ(r.FirstContact(), dates::EncodeDate(1, 1, 1944)) << c.what;
    EXPECT_EQ(r.LastContact(), dates::EncodeDate(1, 1, 2050)) << c.what;
    EXPECT_EQ(r.Kinds(), customers::kVisit | customers::kTalk) << c.what;
    // The euro sign and the typographic quotes are replaced by plain forms field by field, after
    // CsvReader has split the row, so the straight quotes that result cannot be mistaken for field
    // quotes.
    EXPECT_EQ(r.GetComment().str(), "3,50 EUR \"neu\"") << c.what;
    EXPECT_EQ(r.State(), customers::kUnscheduled) << c.what;
  }
  // What converts into no text is refused with its line, not as a header that is missing.
  const struct {
    std::string file;
    std::string problem;
  } kBroken[] = {
      {ansi_header + "\r\nA;;;;;;;\r\nB\x81;;;;;;;\r\n",
       platform::Cp("Zeile 3: weder UTF-8 noch Windows-1252 (ein Byte, das in Windows-1252 kein "
                    "Zeichen ist)")},
      {utf16(u"Name\nA\n", true) + "x", "Zeile 3: kein g\x81ltiges UTF-16 LE"},
      {utf16(u"Name\n\xD800", false), "Zeile 2: kein g\x81ltiges UTF-16 BE"},
  };
  // The lines come from counting breaks before the fault: the byte 81, unassigned in Windows-1252,
  // follows two of them, as does the odd "x" that completes no code unit, while the lone surrogate
  // D800 follows one. Decoding fails before the header is looked at, so no message about column
  // names joins in.
  for (const auto& b : kBroken) {
    const ImportResult result = ImportCsv(b.file, today.today, table);
    EXPECT_EQ(ProblemTexts(result), std::vector<std::string>{b.problem});
    EXPECT_EQ(table.ItemCount(), 0);
  }
}

TEST_F(CustomerCsv, NamesTwiceInTheFileAreReportedOnTheLaterLines) {
  const ImportResult result =
      ImportCsv(std::string(kHeader) +
                    "Müller;;;;;;;\r\nMueller;;;;;;;\r\nAnders;;;;;;;\r\nmüller!;;;;;;;\r\n",
                today.today, table);
  EXPECT_EQ(ProblemTexts(result),
            (std::vector<std::string>{platform::Cp("Zeile 3: Name wie in Zeile 2: »Mueller«"),
                                      platform::Cp("Zeile 5: Name wie in Zeile 2: »müller!«")}));
  EXPECT_EQ(table.ItemCount(), 0);
}

TEST_F(CustomerCsv, AFileWithoutTheHeaderIsRefusedAtItsFirstLine) {
  // Four ways to miss the header: no text, only the mark, a row with the right eight fields but
  // other contents, and too few names. The message is the same for all of them.
  for (const char* text : {"", "\xEF\xBB\xBF", "Müller;;;;;;;\r\n", "Name;Datum\r\n"}) {
    const ImportResult result = ImportCsv(text, today.today, table);
    EXPECT_EQ(ProblemTexts(result),
              std::vector<std::string>{platform::Cp(
                  "Zeile 1: Spaltennamen erwartet: Name;1. Kontakt;letzter Kontakt;Ergebnis;"
                  "nächster Termin;Zustand;Kommentar;bearbeitet am")})
        << text;
  }
  // A header without rows is a good file with nothing to add: ImportCsv returns before it starts
  // loading, so the table does not count as modified.
  const ImportResult header_only = ImportCsv(kHeader, today.today, table);
  EXPECT_TRUE(header_only.problems.empty());
  EXPECT_EQ(header_only.added, 0);
  EXPECT_FALSE(table.modified());
}

}  // namespace
}  // namespace exchange
