// The customer table as a spreadsheet workbook (xlsx) in which nothing is left to a guess: the
// names, comments, contact kinds and states are text cells, the dates date cells shown
// «TT.MM.JJJJ», so that the spreadsheet neither turns «00123» into a number nor a date into
// another century; saved from there as CSV, the file imports back unchanged. libxlsxwriter writes
// it row by row (its constant-memory mode), so a large table never stands in memory a second
// time. The command-line export uses it. libxlsxwriter is loaded at the first workbook
// (xlsx_library.h); without it the export fails out with ELIBACC, so the caller asks Xlsx()
// first to say what is missing.
#ifndef FRISTWARTE_EXCHANGE_CUSTOMER_WORKBOOK_H_
#define FRISTWARTE_EXCHANGE_CUSTOMER_WORKBOOK_H_

#include <ctime>
#include <string>

#include "customers/record_collection.h"
#include "exchange/output_file.h"

namespace exchange {

// Whether a day is written as a date cell: a real date from 1 March 1900 (spreadsheets count
// the days before it differently from one another, and none has 29.2.1900 or 29.2.2100, which the
// program's calendar has). Other days are written as text cells in the CSV export's form,
// «1900-02-29», which the import reads.
bool IsDateCellDay(dates::DayNumber day);

// Writes one sheet "Kunden": the header row bold and frozen with an autofilter over the table,
// columns as wide as their longest text, a row for every record in table order. The text cells
// hold the CSV export's texts (with its apostrophe before a beginning a spreadsheet runs as a
// formula, so that a CSV saved from the sheet comes back unchanged; a text cell itself never
// runs). The workbook says it was made at created (the program clock's moment, not the host's,
// so that the same table and clock give the same bytes). Failures of the library or of the
// writes stay in out (see OutputFile::Finish).
void ExportWorkbook(const customers::RecordCollection& table, std::time_t created,
                    OutputFile& out);

}  // namespace exchange

#endif  // FRISTWARTE_EXCHANGE_CUSTOMER_WORKBOOK_H_
