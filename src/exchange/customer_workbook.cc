#include "exchange/customer_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "dates/calendar.h"
#include "exchange/csv.h"
#include "exchange/customer_csv.h"
#include "platform/cp437.h"
#include "platform/memory_file.h"

namespace exchange {
namespace {

using customers::CustomerRecord;

enum Column { kName, kFirst, kLast, kKinds, kNext, kState, kComment, kEdited };

// The widest a column grows, in characters; a comment may have 80.
constexpr double kMostWidth = 82;

std::string Utf8(std::string_view cp437) {
  return platform::Cp437ToUtf8(cp437, platform::ControlBytes::kAsSymbols);
}

bool IsRealLeapYear(int32_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::string IsoText(dates::DayNumber day) {
  int32_t d = 0, m = 0, y = 0;
  dates::DecodeDayNumber(day, &d, &m, &y);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(y), static_cast<int>(m),
                static_cast<int>(d));
  return text;
}

// The texts of a record's cells, as the CSV export writes them (dates aside).
struct RowTexts {
  std::string name, kinds, state, comment;
};

RowTexts TextsOf(const CustomerRecord& record) {
  return {GuardedCell(Utf8(record.GetName().view())),
          Utf8(customers::KindsText(record.Kinds()).view()),
          std::string(customers::StateText(record.State()).view()),
          GuardedCell(Utf8(record.GetComment().view()))};
}

// Collects the first error of the library's calls.
class Sheet {
 public:
  Sheet(lxw_worksheet* sheet, lxw_format* date_format)
      : sheet_(sheet), date_format_(date_format) {}

  void Text(lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* format = nullptr) {
    // An empty text cell would be a cell holding "": a spreadsheet keeps none.
    if (!text.empty()) Check(worksheet_write_string(sheet_, row, col, text.c_str(), format));
  }
  void Day(lxw_row_t row, lxw_col_t col, dates::DayNumber day) {
    if (day <= 0) return;
    if (!IsDateCellDay(day)) {
      Text(row, col, IsoText(day));
      return;
    }
    int32_t d = 0, m = 0, y = 0;
    dates::DecodeDayNumber(day, &d, &m, &y);
    lxw_datetime when = {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), 0, 0, 0};
    Check(worksheet_write_datetime(sheet_, row, col, &when, date_format_));
  }
  void Check(lxw_error error) {
    if (error_ == LXW_NO_ERROR) error_ = error;
  }
  lxw_error error() const { return error_; }

 private:
  lxw_worksheet* sheet_;
  lxw_format* date_format_;
  lxw_error error_ = LXW_NO_ERROR;
};

// The number of characters of a UTF-8 text.
size_t Characters(std::string_view utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

bool IsDateCellDay(dates::DayNumber day) {
  if (!dates::InCalendar(day) || day < dates::EncodeDate(1, 3, 1900)) return false;
  int32_t d = 0, m = 0, y = 0;
  dates::DecodeDayNumber(day, &d, &m, &y);
  return !(m == 2 && d == 29 && !IsRealLeapYear(y));
}

void ExportWorkbook(const customers::RecordCollection& table, OutputFile& out) {
  platform::MemoryFile file;
  if (file.error() != 0) {
    out.Fail(file.error());
    return;
  }
  // Column widths from the longest text of each column, before the rows are written.
  const std::vector<std::string>& names = CsvColumnNames();
  double width[kCsvColumns];
  for (int c = 0; c < kCsvColumns; ++c) width[c] = static_cast<double>(Characters(Utf8(names[c])));
  for (int c : {kFirst, kLast, kNext, kEdited}) width[c] = std::max(width[c], 10.0);
  // A CP437 text has a character per byte; the guard adds one.
  auto shown = [](std::string_view cp437) {
    return static_cast<double>(cp437.size() + (GuardedCell(cp437).size() - cp437.size()));
  };
  for (int32_t i = 0; i < table.ItemCount(); ++i) {
    const CustomerRecord& record = table.At(i);
    width[kName] = std::max(width[kName], shown(record.GetName().view()));
    width[kKinds] = std::max(width[kKinds],
                             static_cast<double>(customers::KindsText(record.Kinds()).length()));
    width[kState] = std::max(width[kState],
                             static_cast<double>(customers::StateText(record.State()).length()));
    width[kComment] = std::max(width[kComment], shown(record.GetComment().view()));
  }

  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(file.path().c_str(), &options);
  if (book == nullptr) {
    out.Fail(ENOMEM);
    return;
  }
  lxw_worksheet* worksheet = workbook_add_worksheet(book, "Kunden");
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* date_format = workbook_add_format(book);
  format_set_num_format(date_format, "DD.MM.YYYY");
  Sheet sheet(worksheet, date_format);
  for (int c = 0; c < kCsvColumns; ++c) {
    // Two characters more for the autofilter's button in the header.
    sheet.Check(worksheet_set_column(worksheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                     std::min(width[c] + 2, kMostWidth), nullptr));
  }
  worksheet_freeze_panes(worksheet, 1, 0);
  sheet.Check(worksheet_autofilter(worksheet, 0, 0, static_cast<lxw_row_t>(table.ItemCount()),
                                   kCsvColumns - 1));
  for (int c = 0; c < kCsvColumns; ++c) {
    sheet.Text(0, static_cast<lxw_col_t>(c), Utf8(names[c]), bold);
  }
  for (int32_t i = 0; i < table.ItemCount(); ++i) {
    const CustomerRecord& record = table.At(i);
    const RowTexts t = TextsOf(record);
    const auto row = static_cast<lxw_row_t>(i + 1);
    sheet.Text(row, kName, t.name);
    sheet.Day(row, kFirst, record.FirstContact());
    sheet.Day(row, kLast, record.LastContact());
    sheet.Text(row, kKinds, t.kinds);
    sheet.Day(row, kNext, record.NextAppointment());
    sheet.Text(row, kState, t.state);
    sheet.Text(row, kComment, t.comment);
    sheet.Day(row, kEdited, record.EditDate());
  }
  const lxw_error closed = workbook_close(book);
  if (sheet.error() != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
    out.Fail(closed == LXW_ERROR_MEMORY_MALLOC_FAILED ? ENOMEM : EIO);
    return;
  }
  if (int error = file.ReadAll([&out](std::string_view bytes) { out.Write(bytes); }); error != 0) {
    out.Fail(error);
  }
}

}  // namespace exchange
