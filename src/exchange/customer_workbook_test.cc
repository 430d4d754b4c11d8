// The workbook export: which days become date cells, and a workbook written for a table.
#include "exchange/customer_workbook.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "platform/cp437.h"
#include "testing/mem_file_system.h"

namespace exchange {
namespace {

// 5.3.1994 10:00:05 UTC, the moment the test workbooks are made at.
constexpr std::time_t kCreated = 762861605;

// The text of the part name in a zip container, inflated; empty when it is not there.
std::string ZipPart(const std::string& zip, const std::string& name) {
  for (size_t at = zip.find("PK\x03\x04"); at != std::string::npos && at + 30 <= zip.size();
       at = zip.find("PK\x03\x04", at + 4)) {
    auto u16 = [&](size_t i) {
      return static_cast<size_t>(static_cast<unsigned char>(zip[at + i]) |
                                 static_cast<unsigned char>(zip[at + i + 1]) << 8);
    };
    if (zip.compare(at + 30, u16(26), name) != 0) continue;
    z_stream stream = {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return "";
    const size_t data = at + 30 + u16(26) + u16(28);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
    stream.avail_in = static_cast<uInt>(zip.size() - data);
    std::string text;
    char chunk[1 << 16];
    int result = Z_OK;
    while (result == Z_OK) {
      stream.next_out = reinterpret_cast<Bytef*>(chunk);
      stream.avail_out = sizeof chunk;
      result = inflate(&stream, Z_NO_FLUSH);
      text.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? text : "";
  }
  return "";
}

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
  ASSERT_EQ(WriteExport(files, "/k.xlsx", [&](OutputFile& out) { ExportWorkbook(table, kCreated, out); }),
            0);
  const std::string book = files.File("/k.xlsx").value_or("");
  // A zip container whose parts name the sheet.
  EXPECT_TRUE(book.starts_with("PK\x03\x04")) << book.size();
  EXPECT_NE(book.find("xl/worksheets/sheet1.xml"), std::string::npos);
  // Made at the moment it is given, whatever the host's clock says.
  EXPECT_NE(ZipPart(book, "docProps/core.xml").find("<dcterms:created xsi:type=\"dcterms:W3CDTF\">"
                                                    "1994-03-05T10:00:05Z</dcterms:created>"),
            std::string::npos);
}

// The rows are made in runs ahead of the library's writing: a table of many runs keeps every
// row in its place and its dates, and a column fits the longest text even in the last run.
TEST(CustomerWorkbook, ALargeTableKeepsEveryRowInOrderAndItsColumnsFitTheLastRows) {
  constexpr int kRows = 40000;
  customers::RecordCollection table(customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable);
  for (int i = 0; i < kRows; ++i) {
    customers::CustomerRecord r;
    char name[16];
    std::snprintf(name, sizeof name, "Kunde %05d", i);
    r.SetName(customers::Name(name));
    r.SetFirstContact(dates::EncodeDate(1, 1, 1944) + i % 10000);
    r.SetEditDate(dates::EncodeDate(29, 2, 2100));
    if (i == kRows - 1) r.SetComment(customers::Comment(std::string(60, 'x')));
    ASSERT_TRUE(table.InsertCopy(r));
  }
  fwtest::MemFileSystem files;
  ASSERT_EQ(WriteExport(files, "/k.xlsx", [&](OutputFile& out) { ExportWorkbook(table, kCreated, out); }),
            0);
  const std::string sheet = ZipPart(files.File("/k.xlsx").value_or(""), "xl/worksheets/sheet1.xml");
  ASSERT_FALSE(sheet.empty());

  // 1.1.1944 is the day 16072 of the spreadsheet's count (and the program's calendar agrees
  // with it up to 1.1.2000). Each row is looked for after the one before.
  size_t at = 0;
  int rows = 0;
  for (; rows < kRows; ++rows) {
    char cells[160];
    std::snprintf(cells, sizeof cells,
                  "<row r=\"%d\"><c r=\"A%d\" t=\"inlineStr\"><is><t>Kunde %05d</t></is></c>"
                  "<c r=\"B%d\" s=\"2\"><v>%d</v></c>",
                  rows + 2, rows + 2, rows, rows + 2, 16072 + rows % 10000);
    at = sheet.find(cells, at);
    if (at == std::string::npos) break;
  }
  EXPECT_EQ(rows, kRows);
  // The day no real calendar has is a text in every row, the last one too.
  EXPECT_NE(sheet.find("<c r=\"H" + std::to_string(kRows + 1) +
                       "\" t=\"inlineStr\"><is><t>2100-02-29</t></is></c></row>"),
            std::string::npos);
  // Sixty characters and two for the filter's button.
  EXPECT_NE(sheet.find("<col min=\"7\" max=\"7\" width=\"62."), std::string::npos);
  EXPECT_NE(sheet.find("<autoFilter ref=\"A1:H" + std::to_string(kRows + 1) + "\"/>"),
            std::string::npos);
}

}  // namespace
}  // namespace exchange
