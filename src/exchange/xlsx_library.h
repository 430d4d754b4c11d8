// The functions of libxlsxwriter that the workbook export writes with, loaded from the library
// the first time an export needs them, so that a start that writes no workbook does not load it.
// The types and constants are the library's own, from its header.
#ifndef FRISTWARTE_EXCHANGE_XLSX_LIBRARY_H_
#define FRISTWARTE_EXCHANGE_XLSX_LIBRARY_H_

#include <xlsxwriter.h>

#include <string>

namespace exchange {

// The soname of the library the build found ("libxlsxwriter.so.4").
extern const char kXlsxSoname[];

// One pointer per function used, named as the library names it.
struct XlsxLibrary {
  decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
  decltype(&::workbook_set_properties) workbook_set_properties = nullptr;
  decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
  decltype(&::workbook_add_format) workbook_add_format = nullptr;
  decltype(&::workbook_close) workbook_close = nullptr;
  decltype(&::format_set_bold) format_set_bold = nullptr;
  decltype(&::format_set_num_format) format_set_num_format = nullptr;
  decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
  decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
  decltype(&::worksheet_freeze_panes) worksheet_freeze_panes = nullptr;
  decltype(&::worksheet_autofilter) worksheet_autofilter = nullptr;
  decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
  decltype(&::lxw_datetime_to_excel_datetime) lxw_datetime_to_excel_datetime = nullptr;
};

// Fills *table from the library loaded from soname, anew on every call (the program uses
// Xlsx()). False when the library cannot be loaded or lacks a function; then *problem says so:
// "libxlsxwriter.so.4 fehlt (<the loader's reason>)" (CP437).
bool LoadXlsxLibrary(const char* soname, XlsxLibrary* table, std::string* problem);

// The table of kXlsxSoname, loaded on the first call, on any thread, and kept; nullptr with
// *problem (when given) as above when it cannot be had.
const XlsxLibrary* Xlsx(std::string* problem = nullptr);

}  // namespace exchange

#endif  // FRISTWARTE_EXCHANGE_XLSX_LIBRARY_H_
