// The customer table as a CSV file that a German spreadsheet opens with a double click (UTF-8
// with a byte-order mark, ";" between fields, CR LF, German column names), and the way back:
// the import reads such a file with the program's own readings of names, dates and deadlines and
// adds all its customers or none. The command-line export and import use it.
#ifndef FRISTWARTE_EXCHANGE_CUSTOMER_CSV_H_
#define FRISTWARTE_EXCHANGE_CUSTOMER_CSV_H_

#include <string>
#include <string_view>
#include <vector>

#include "customers/customer_record.h"
#include "customers/record_collection.h"
#include "dates/today.h"
#include "exchange/output_file.h"
#include "exchange/text_encoding.h"

namespace exchange {

inline constexpr int kCsvColumns = 8;

// The header line's column names, CP437: "Name", "1. Kontakt", "letzter Kontakt", "Ergebnis",
// "nächster Termin", "Zustand", "Kommentar", "bearbeitet am".
const std::vector<std::string>& CsvColumnNames();

// The UTF-8 text of one record's row, without its line end: dates as ISO 8601, «1994-03-05»
// (empty for none), every field that holds ";", ",", a tab, '"', a line break or blanks at either
// end in quotes, the kinds as KindsText names them ("/" for none), the state as StateText; the name and
// the comment with an apostrophe before a beginning that a spreadsheet reads as a formula
// (GuardedCell). Control bytes are written as the code page's glyphs for them.
std::string CsvRow(const customers::CustomerRecord& record);

// Writes the byte-order mark, the header and a row for every record of the table in its order.
// Failures stay in out (see OutputFile::Finish).
void ExportCsv(const customers::RecordCollection& table, OutputFile& out);

// Reads one row's fields into a record (reserved bytes zero). Dates are read as ISO 8601
// («1994-03-05») or as the customer dialog's lines read them (a deadline counts from today, "-"
// is no date), except that an empty field is no date, as the export writes it, that a year of
// one or two digits is refused instead of put into a century, and that a cell beginning with
// "=", "+" or "@" (a formula) is no date; an empty "bearbeitet am" is today. The kinds by their
// names ("sonstiges" too), separated by ","; the state by its name, empty for what the customer
// dialog makes of the next appointment (scheduled with a date, "terminlos" without); the name and the comment without the export's guard against formulas
// (UnguardedCell). Returns false with *problem (German, CP437) naming the first field that does
// not read: a text that is not UTF-8 or holds a character outside the code page or one that is a
// control byte in it (a control character or its glyph, "←" for ESC; the typographic characters
// of platform::MapToCodePage, "€" among them, are taken in their plain forms first), a name without letters or
// digits or over 40 characters, a comment over 80. A problem quotes at most the first 40
// characters of a field, control bytes as "?".
bool ReadCsvRow(const std::vector<std::string>& fields, const dates::Today& today,
                customers::CustomerRecord* record, std::string* problem);

struct ImportProblem {
  int line;
  std::string text;  // German, CP437
};

struct ImportResult {
  int32_t added = 0;
  std::vector<ImportProblem> problems;  // in line order; the import added nothing when any
  TextEncoding encoding = TextEncoding::kUtf8;  // the encoding the file was read in
};

// Reads a whole CSV file (in an encoding DecodeToUtf8 reads; ";" between fields, or a tab, or ","
// as the first line holds them; CR LF, LF or CR line ends; first the header with the column
// names) and adds its customers to the
// table, all of them when every row reads and no name is taken in comparison form, by the table
// or by an earlier row; otherwise the table is left as it was and each bad row has one problem.
// Empty lines are passed over. The table's Modified is set when customers were added. The text
// is taken over and let go of as soon as the rows are read, before the table puts them in order,
// so that a large import needs little more room than its customers.
ImportResult ImportCsv(std::string text, const dates::Today& today,
                       customers::RecordCollection& table);

}  // namespace exchange

#endif  // FRISTWARTE_EXCHANGE_CUSTOMER_CSV_H_
