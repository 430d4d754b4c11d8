// The CSV form of a table as spreadsheets read and write it (RFC 4180): fields between a
// separator, rows ending in CR LF, a field that holds the separator, a quote or a line break in
// quotes with its quotes doubled. The customer export and import build on it; the reader takes
// untrusted files and never reads outside the text it is given.
#ifndef FRISTWARTE_EXCHANGE_CSV_H_
#define FRISTWARTE_EXCHANGE_CSV_H_

#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Whether a field must stand in quotes: it holds the separator or any other that a spreadsheet
// may take for one (";", ",", tab), '"', CR or LF, or it begins or ends with a blank.
bool NeedsQuotes(std::string_view text, char separator);

// Appends one field: as it is, or in quotes (NeedsQuotes) with its quotes doubled.
void AppendCsvField(std::string_view text, char separator, std::string* out);

// A spreadsheet takes a cell that begins with "=", "+", "-" or "@" (or with a tab or CR before
// them) for a formula and runs it. A text cell is therefore written with an apostrophe before
// such a beginning, which the spreadsheet shows as text and the import takes off again. So that
// the way back is exact, a text that already begins with apostrophes followed by one of those
// characters gets one apostrophe more: GuardedCell adds one apostrophe to every text matching
// '* followed by one of the six characters, and UnguardedCell takes exactly one off a cell
// matching '+ followed by one of them; any other cell stays as it is, both ways.
std::string GuardedCell(std::string_view text);
std::string_view UnguardedCell(std::string_view cell);

// Reads the rows of a CSV text one after another. A row ends at CR LF, at a lone LF, at a lone CR
// (the line end of old Macintosh programs) or at the end of the text; a line break inside quotes
// belongs to the field.
class CsvReader {
 public:
  enum class Row {
    kRead,    // *fields holds the row
    kEnd,     // no row is left
    kBroken,  // the row breaks the quoting rules; the reader goes on after its line
  };

  // text is not owned and must outlive the reader.
  CsvReader(std::string_view text, char separator)
      : text_(text), separator_(separator), stops_{separator, '\r', '\n'} {}

  // The next row's fields. A broken row (a quote that is never closed, or text after a closing
  // quote) leaves *fields unusable and error() saying why.
  Row Next(std::vector<std::string>* fields);

  // The 1-based number of the last row, as a spreadsheet numbers its rows: a line break inside
  // a quoted field does not begin a new one.
  int line() const { return row_line_; }
  // Why the last row was broken, in German (CP437).
  const std::string& error() const { return error_; }

 private:
  // Reads a quoted field from pos_ (at the opening quote) into *field.
  bool ReadQuoted(std::string* field);
  // Passes the rest of the current line, after a broken row.
  void SkipLine();
  // Whether pos_ stands at a line end; passes it and counts the row when it does.
  bool TakeLineEnd();

  std::string_view text_;
  char separator_;
  char stops_[3];  // the bytes that end an unquoted field
  size_t pos_ = 0;
  int line_ = 1;
  int row_line_ = 0;
  std::string error_;
};

}  // namespace exchange

#endif  // FRISTWARTE_EXCHANGE_CSV_H_
