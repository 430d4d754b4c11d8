#include "exchange/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace exchange {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A broken row fails the expectation with the reader's own reason but does not stop the loop. When
// lines is given, it receives the starting line of each row, in step with the rows returned.
Rows ReadAll(std::string_view text, char separator, std::vector<int>* lines = nullptr) {
  CsvReader reader(text, separator);
  Rows rows;
  std::vector<std::string> fields;
  CsvReader::Row row;
  while ((row = reader.Next(&fields)) != CsvReader::Row::kEnd) {
    EXPECT_EQ(row, CsvReader::Row::kRead) << reader.error();
    rows.push_back(fields);
    if (lines != nullptr) lines->push_back(reader.line());
  }
  return rows;
}

TEST(CsvField, QuotesOnlyWhatNeedsItAndDoublesQuotes) {
  const struct {
    const char* text;
    const char* want;
  } kCases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a;b", "\"a;b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"lf\nonly", "\"lf\nonly\""},
      // A fresh spreadsheet splits at tab, comma and semicolon alike.
      {"M\u00FCller, J\u00FCrgen", "\"M\u00FCller, J\u00FCrgen\""},
      {"3,5 DM", "\"3,5 DM\""},
      {"Besuch, Gespr\u00E4ch", "\"Besuch, Gespr\u00E4ch\""},
      {"tab\there", "\"tab\there\""},
      {"cr\ronly", "\"cr\ronly\""},
      // A spreadsheet drops blanks at either end of a field outside quotes.
      {" vorn", "\" vorn\""},
      {"hinten ", "\"hinten \""},
      {"in der Mitte", "in der Mitte"},
  };
  for (const auto& c : kCases) {
    std::string out;
    AppendCsvField(c.text, ';', &out);
    EXPECT_EQ(out, c.want) << c.text;
  }
}

TEST(CsvReader, ReadsBackEveryFieldItWroteWithItsLines) {
  const std::vector<std::string> fields = {"a;b", "", "\"", "x\r\ny", "\n", "last \"q\""};
  std::string text;
  for (int row = 0; row < 2; ++row) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) text += ';';
      AppendCsvField(fields[i], ';', &text);
    }
    text += "\r\n";
  }
  std::vector<int> lines;
  EXPECT_EQ(ReadAll(text, ';', &lines), Rows(2, fields));
  // Each row holds two line breaks inside quotes, and each counts as one row, as a spreadsheet
  // numbers them.
  EXPECT_EQ(lines, (std::vector<int>{1, 2}));
}

TEST(CsvReader, LineEndsAndTheLastRow) {
  EXPECT_EQ(ReadAll("a;b\nc;d", ';'), (Rows{{"a", "b"}, {"c", "d"}}));
  EXPECT_EQ(ReadAll("a;b\r\n\r\nc", ';'), (Rows{{"a", "b"}, {""}, {"c"}}));
  // A lone CR ends a line too, as old Macintosh programs write them; inside quotes it stays, and
  // rows are numbered as a spreadsheet numbers them: a line break in a cell begins no new one.
  std::vector<int> lines;
  EXPECT_EQ(ReadAll("a\rb;c\r\"x\ry\";z\rw", ';', &lines),
            (Rows{{"a"}, {"b", "c"}, {"x\ry", "z"}, {"w"}}));
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ReadAll("\"q\"\r\"r\"\r", ';'), (Rows{{"q"}, {"r"}}));
  EXPECT_EQ(ReadAll("a;", ';'), (Rows{{"a", ""}}));
  EXPECT_EQ(ReadAll("a,b;c", ','), (Rows{{"a", "b;c"}}));
  EXPECT_EQ(ReadAll("", ';'), Rows{});
}

TEST(CsvReader, BrokenRowsSayWhyAndTheReaderGoesOn) {
  // The open quote takes in the rest of the text, line end included, so no row is left after the
  // broken one.
  CsvReader reader("ok\r\n\"open;x\r\n", ';');
  std::vector<std::string> fields;
  EXPECT_EQ(reader.Next(&fields), CsvReader::Row::kRead);
  EXPECT_EQ(reader.Next(&fields), CsvReader::Row::kBroken);
  EXPECT_EQ(reader.line(), 2);
  EXPECT_EQ(reader.error(), platform::Cp("Anführungszeichen nicht geschlossen"));
  EXPECT_EQ(reader.Next(&fields), CsvReader::Row::kEnd);

  CsvReader after("\"a\"b;c\r\nnext\r\n", ';');
  EXPECT_EQ(after.Next(&fields), CsvReader::Row::kBroken);
  EXPECT_EQ(after.error(), platform::Cp("Zeichen nach schließendem Anführungszeichen"));
  EXPECT_EQ(after.Next(&fields), CsvReader::Row::kRead);
  EXPECT_EQ(fields, std::vector<std::string>{"next"});
  EXPECT_EQ(after.line(), 2);
}

// A spreadsheet runs a cell beginning with one of = + - @ (or tab, CR) as a formula: the export
// puts an apostrophe before it, and the import takes exactly that one off again, also from a
// text that began with apostrophes of its own.
TEST(FormulaGuard, GuardsWhatASpreadsheetRunsAndComesBackExactly) {
  const struct {
    const char* text;
    const char* cell;
  } kCases[] = {
      {"=1+2", "'=1+2"},
      {"+49 30 123", "'+49 30 123"},
      {"-5", "'-5"},
      {"@SUMME(A1)", "'@SUMME(A1)"},
      {"\t=1", "'\t=1"},
      {"\r=1", "'\r=1"},
      {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
      {"'=schon", "''=schon"},  // an apostrophe of its own before a formula gets one more
      {"''-zwei", "'''-zwei"},
      {"-", "'-"},
      // Left as they are: nothing a spreadsheet runs.
      {"'abc", "'abc"},
      {"'", "'"},
      {"''", "''"},
      {"", ""},
      {"a=b", "a=b"},
      {" =1", " =1"},
      {"M\xC3\xBCller-L\xC3\xBC" "denscheid", "M\xC3\xBCller-L\xC3\xBC" "denscheid"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(GuardedCell(c.text), c.cell) << c.text;
    EXPECT_EQ(UnguardedCell(c.cell), c.text) << c.cell;
  }
  // A cell of another program with a lone apostrophe before a formula loses that apostrophe, as
  // a spreadsheet shows it; an apostrophe before anything else stays.
  EXPECT_EQ(UnguardedCell("'+1"), "+1");
  EXPECT_EQ(UnguardedCell("'x"), "'x");
}

}  // namespace
}  // namespace exchange
