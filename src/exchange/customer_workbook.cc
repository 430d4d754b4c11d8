#include "exchange/customer_workbook.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <future>
#include <string_view>
#include <system_error>
#include <vector>

#include "dates/calendar.h"
#include "exchange/csv.h"
#include "exchange/customer_csv.h"
#include "exchange/xlsx_library.h"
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

// A day's cell: none (no date), a date cell, or a text cell with the CSV export's form.
struct DayCell {
  enum Kind { kNone, kDate, kText } kind = kNone;
  double serial = 0;  // the spreadsheet's count of the day
  std::string text;
};

DayCell DayCellOf(dates::DayNumber day) {
  DayCell cell;
  if (day <= 0) return cell;
  if (!IsDateCellDay(day)) {
    cell.kind = DayCell::kText;
    cell.text = IsoText(day);
    return cell;
  }
  int32_t d = 0, m = 0, y = 0;
  dates::DecodeDayNumber(day, &d, &m, &y);
  cell.kind = DayCell::kDate;
  lxw_datetime when = {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), 0, 0, 0};
  cell.serial = Xlsx()->lxw_datetime_to_excel_datetime(&when);
  return cell;
}

// The cells of a record as the CSV export writes its fields (dates aside).
struct RowCells {
  std::string name, kinds, state, comment;
  DayCell first, last, next, edited;
};

// A run of rows formatted ahead of the library, and the widths their texts ask for.
struct RowBatch {
  std::vector<RowCells> rows;
  double width[kCsvColumns] = {};
};

// A CP437 text has a character per byte; the guard before a formula adds one.
double ShownWidth(std::string_view cp437) {
  return static_cast<double>(cp437.size() + (GuardedCell(cp437).size() - cp437.size()));
}

RowBatch FormatRows(const customers::RecordCollection& table, int32_t begin, int32_t end) {
  RowBatch batch;
  batch.rows.resize(static_cast<size_t>(end - begin));
  for (int32_t i = begin; i < end; ++i) {
    const CustomerRecord& record = table.At(i);
    RowCells& row = batch.rows[static_cast<size_t>(i - begin)];
    const divers::Text kinds = customers::KindsText(record.Kinds());
    const divers::Text state = customers::StateText(record.State());
    row.name = GuardedCell(Utf8(record.GetName().view()));
    row.kinds = Utf8(kinds.view());
    row.state = std::string(state.view());
    row.comment = GuardedCell(Utf8(record.GetComment().view()));
    row.first = DayCellOf(record.FirstContact());
    row.last = DayCellOf(record.LastContact());
    row.next = DayCellOf(record.NextAppointment());
    row.edited = DayCellOf(record.EditDate());
    double* width = batch.width;
    width[kName] = std::max(width[kName], ShownWidth(record.GetName().view()));
    width[kKinds] = std::max(width[kKinds], static_cast<double>(kinds.length()));
    width[kState] = std::max(width[kState], static_cast<double>(state.length()));
    width[kComment] = std::max(width[kComment], ShownWidth(record.GetComment().view()));
  }
  return batch;
}

constexpr size_t kRowBufferBytes = 1 << 20;

// The rows a batch holds: large enough that starting its thread costs nothing next to the
// library's writing, small enough that two batches in memory are nothing next to the table.
constexpr int32_t kBatchRows = 4096;

// Formats the batch that begins at begin in a thread of its own while the caller writes the one
// before; where no thread can be started, the batch is formatted when it is asked for.
std::future<RowBatch> FormatAhead(const customers::RecordCollection& table, int32_t begin) {
  const int32_t end = std::min(table.ItemCount(), begin + kBatchRows);
  auto format = [&table, begin, end] { return FormatRows(table, begin, end); };
  try {
    return std::async(std::launch::async, format);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, format);
  }
}

// Collects the first error of the library's calls.
class Sheet {
 public:
  Sheet(lxw_worksheet* sheet, lxw_format* date_format)
      : sheet_(sheet), date_format_(date_format) {}

  void Text(lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* format = nullptr) {
    // An empty text cell would be a cell holding "": a spreadsheet keeps none.
    if (!text.empty()) {
      Check(Xlsx()->worksheet_write_string(sheet_, row, col, text.c_str(), format));
    }
  }
  void Day(lxw_row_t row, lxw_col_t col, const DayCell& day) {
    if (day.kind == DayCell::kText) Text(row, col, day.text);
    // A date cell is the day's number shown in the date format, as the library's own date
    // writing makes it; the number is worked out with the row's texts, beside the writing.
    if (day.kind == DayCell::kDate) {
      Check(Xlsx()->worksheet_write_number(sheet_, row, col, day.serial, date_format_));
    }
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

void ExportWorkbook(const customers::RecordCollection& table, std::time_t created,
                    OutputFile& out) {
  const XlsxLibrary* library = Xlsx();
  if (library == nullptr) {
    out.Fail(ELIBACC);
    return;
  }
  const XlsxLibrary& xlsx = *library;
  platform::MemoryFile file;
  if (file.error() != 0) {
    out.Fail(file.error());
    return;
  }
  // The library writes the rows into a temporary file through a stream with a buffer of a few
  // kilobytes: a buffer of a megabyte saves most of its system calls (a tenth of the export's time
  // at a million customers). It must outlive the book, which closes the stream.
  std::vector<char> row_buffer(kRowBufferBytes);
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = xlsx.workbook_new_opt(file.path().c_str(), &options);
  if (book == nullptr) {
    out.Fail(ENOMEM);
    return;
  }
  // Without it the library stamps the workbook with the host's time of the export.
  lxw_doc_properties properties = {};
  properties.created = created;
  xlsx.workbook_set_properties(book, &properties);
  lxw_worksheet* worksheet = xlsx.workbook_add_worksheet(book, "Kunden");
  // Nothing has been written to the stream yet, as its buffer must be set first.
  if (worksheet != nullptr && worksheet->optimize_tmpfile != nullptr) {
    std::setvbuf(worksheet->optimize_tmpfile, row_buffer.data(), _IOFBF, row_buffer.size());
  }
  lxw_format* bold = xlsx.workbook_add_format(book);
  xlsx.format_set_bold(bold);
  lxw_format* date_format = xlsx.workbook_add_format(book);
  xlsx.format_set_num_format(date_format, "DD.MM.YYYY");
  Sheet sheet(worksheet, date_format);
  xlsx.worksheet_freeze_panes(worksheet, 1, 0);
  sheet.Check(xlsx.worksheet_autofilter(worksheet, 0, 0, static_cast<lxw_row_t>(table.ItemCount()),
                                        kCsvColumns - 1));
  const std::vector<std::string>& names = CsvColumnNames();
  double width[kCsvColumns];
  for (int c = 0; c < kCsvColumns; ++c) {
    width[c] = static_cast<double>(Characters(Utf8(names[c])));
    sheet.Text(0, static_cast<lxw_col_t>(c), Utf8(names[c]), bold);
  }
  for (int c : {kFirst, kLast, kNext, kEdited}) width[c] = std::max(width[c], 10.0);
  // The library spends most of its time on writing the cells; the texts of the next rows are
  // made meanwhile, so that the export takes about as long as the library alone.
  std::future<RowBatch> ahead = FormatAhead(table, 0);
  for (int32_t begin = 0; begin < table.ItemCount(); begin += kBatchRows) {
    const RowBatch batch = ahead.get();
    if (begin + kBatchRows < table.ItemCount()) ahead = FormatAhead(table, begin + kBatchRows);
    for (int c = 0; c < kCsvColumns; ++c) width[c] = std::max(width[c], batch.width[c]);
    for (size_t i = 0; i < batch.rows.size(); ++i) {
      const RowCells& cells = batch.rows[i];
      const auto row = static_cast<lxw_row_t>(begin + static_cast<int32_t>(i) + 1);
      sheet.Text(row, kName, cells.name);
      sheet.Day(row, kFirst, cells.first);
      sheet.Day(row, kLast, cells.last);
      sheet.Text(row, kKinds, cells.kinds);
      sheet.Day(row, kNext, cells.next);
      sheet.Text(row, kState, cells.state);
      sheet.Text(row, kComment, cells.comment);
      sheet.Day(row, kEdited, cells.edited);
    }
  }
  // The columns are kept apart from the rows and written when the book is closed, so their
  // widths can follow the rows they fit.
  for (int c = 0; c < kCsvColumns; ++c) {
    // Two characters more for the autofilter's button in the header.
    sheet.Check(xlsx.worksheet_set_column(worksheet, static_cast<lxw_col_t>(c),
                                          static_cast<lxw_col_t>(c),
                                          std::min(width[c] + 2, kMostWidth), nullptr));
  }
  const lxw_error closed = xlsx.workbook_close(book);
  if (sheet.error() != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
    out.Fail(closed == LXW_ERROR_MEMORY_MALLOC_FAILED ? ENOMEM : EIO);
    return;
  }
  if (int error = file.ReadAll([&out](std::string_view bytes) { out.Write(bytes); }); error != 0) {
    out.Fail(error);
  }
}

}  // namespace exchange
