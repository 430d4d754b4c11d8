// The workbook export: which days become date cells, and a workbook written for a table.
#include "exchange/customer_workbook.h"

#include <gtest/gtest.h>

#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "platform/cp437.h"
#include "testing/mem_file_system.h"

namespace exchange {
namespace {

// Spreadsheets count the days before 1 March 1900 differently from one another and know no
// 29 February of 1900 or 2100: those days go as text, which no spreadsheet reads differently.
TEST(CustomerWorkbook, OnlyDaysEverySpreadsheetCountsAlikeBecomeDateCells) {
  const struct {
    dates::DayNumber day;
    bool date_cell;
  } kCases[] = {
      {dates::EncodeDate(1, 3, 1900), true},   {dates::EncodeDate(28, 2, 1900), false},
      {dates::EncodeDate(29, 2, 1900), false}, {dates::EncodeDate(1, 1, 1944), true},
      {dates::EncodeDate(29, 2, 1996), true},  {dates::EncodeDate(1, 1, 2050), true},
      {dates::EncodeDate(29, 2, 2100), false}, {dates::EncodeDate(1, 3, 2100), true},
      {dates::kLastDay, true},                 {dates::kLastDay + 1, false},
      {1, false},                              {0, false},
      {-3, false},
  };
  for (const auto& c : kCases) EXPECT_EQ(IsDateCellDay(c.day), c.date_cell) << c.day;
}

TEST(CustomerWorkbook, WritesAWorkbookForTheTable) {
  customers::RecordCollection table(customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable);
  customers::CustomerRecord r;
  r.SetName(customers::Name(platform::Cp("=Müller")));
  r.SetNextAppointment(dates::EncodeDate(29, 2, 1900));
  r.SetEditDate(dates::EncodeDate(5, 3, 1994));
  ASSERT_TRUE(table.InsertCopy(r));
  fwtest::MemFileSystem files;
  ASSERT_EQ(WriteExport(files, "/k.xlsx", [&](OutputFile& out) { ExportWorkbook(table, out); }),
            0);
  const std::string book = files.File("/k.xlsx").value_or("");
  // A zip container whose parts name the sheet.
  EXPECT_TRUE(book.starts_with("PK\x03\x04")) << book.size();
  EXPECT_NE(book.find("xl/worksheets/sheet1.xml"), std::string::npos);
}

}  // namespace
}  // namespace exchange
