/*
 * Fills a table of typed function pointers by looking each one up by name in a shared library
 * opened at run time. Xlsx passes the loader and the build's soname to platform::LoadedOnce, so
 * exports share one table, while a direct call of LoadXlsxLibrary opens the library and binds
 * afresh.
 */
#include "exchange/xlsx_library.h"

#include "platform/shared_library.h"

namespace exchange {

// The build passes the soname it read from the library it found.
const char kXlsxSoname[] = FW_XLSX_SONAME;

bool LoadXlsxLibrary(const char* soname, XlsxLibrary* table, std::string* problem) {
  platform::SharedLibrary library(soname);
  XlsxLibrary& t = *table;
  library.Bind("workbook_new_opt", &t.workbook_new_opt);
  library.Bind("workbook_set_properties", &t.workbook_set_properties);
  library.Bind("workbook_add_worksheet", &t.workbook_add_worksheet);
  library.Bind("workbook_add_format", &t.workbook_add_format);
  library.Bind("workbook_close", &t.workbook_close);
  library.Bind("format_set_bold", &t.format_set_bold);
  library.Bind("format_set_num_format", &t.format_set_num_format);
  library.Bind("worksheet_write_string", &t.worksheet_write_string);
  library.Bind("worksheet_write_number", &t.worksheet_write_number);
  library.Bind("worksheet_freeze_panes", &t.worksheet_freeze_panes);
  library.Bind("worksheet_autofilter", &t.worksheet_autofilter);
  library.Bind("worksheet_set_column", &t.worksheet_set_column);
  library.Bind("lxw_datetime_to_excel_datetime", &t.lxw_datetime_to_excel_datetime);
  // The binds run without a check between them; this one question at the end covers both opening
  // and binding. A direct caller must pass a string, as problem is written without a null test.
  if (!library.loaded()) *problem = library.MissingText();
  return library.loaded();
}

const XlsxLibrary* Xlsx(std::string* problem) {
  return platform::LoadedOnce(&LoadXlsxLibrary, kXlsxSoname, problem);
}

}  // namespace exchange
