#include "printing/list_printout.h"

#include <cstdio>

#include "dates/date_reading.h"
#include "dates/deadline.h"
#include "platform/cp437.h"

namespace printing {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Six of the CP437 horizontal line character 0xC4.
constexpr std::string_view kRulePiece = "\xC4\xC4\xC4\xC4\xC4\xC4";

// Day numbers are 32-bit and their differences wrap, as everywhere the program subtracts them.
int32_t DaysBetween(dates::DayNumber from, dates::DayNumber to) {
  return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

// What the second line says after the appointment: overdue by, or still off by, a deadline; in
// work; nothing for an open appointment; an error mark for a state the program never writes.
void AppendStateText(const customers::CustomerRecord& record, dates::DayNumber today,
                     std::string* out) {
  const dates::DayNumber next = record.NextAppointment();
  switch (record.State()) {
    case customers::kScheduled:
      if (next == 0) return;
      if (const int32_t late = DaysBetween(next, today); late >= 0) {
        out->append(platform::Cp("Terminversäumnis: "));
        out->append(dates::DeadlineText(late).view());
      } else {
        out->append("Schonfrist      : ");
        out->append(dates::DeadlineText(DaysBetween(today, next)).view());
      }
      return;
    case customers::kUnscheduled:
      return;
    case customers::kInWork:
      out->append("Termin in Arbeit");
      return;
    default:
      out->append("ZustandsFehler!");
      return;
  }
}

// Appends a name or a comment. Its CR and LF become "?": the printout's lines end in CR LF, and
// a line break from the data would start a line of its own. Other control bytes stay, to be
// printed as their glyphs (the job leaves the program with only its line ends as control
// characters).
void AppendData(std::string_view text, std::string* out) {
  for (char c : text) out->push_back(c == '\r' || c == '\n' ? '?' : c);
}

}  // namespace

void PrintEntry(const customers::RecordCollection& list, int32_t index, dates::DayNumber today,
                std::string* out) {
  const customers::CustomerRecord& record = list.At(index);
  char number[16];
  std::snprintf(number, sizeof number, "%3ld", static_cast<long>(index) + 1);
  out->append(number).append(")  Kunde: ");
  AppendData(record.GetName().view(), out);
  out->append(kLineEnd);

  static const std::string kNext = platform::Cp("nächster Termin am ");
  out->append(kNext).append(customers::AppointmentText(record.NextAppointment()).view());
  out->append("    ");
  AppendStateText(record, today, out);
  out->append(kLineEnd);

  const customers::Comment comment = record.GetComment();
  if (!comment.empty()) {
    AppendData(comment.view(), out);
    out->append(kLineEnd);
  }
}

std::string PrintList(const customers::RecordCollection& list, std::string_view heading,
                      dates::DayNumber today) {
  std::string out;
  const int32_t count = list.ItemCount();
  if (count == 0) return out;
  // About 130 bytes a block; one reservation keeps a long list from being copied as it grows.
  out.reserve(static_cast<size_t>(count) * 160 + 128);
  out.append(heading).append("  vom ").append(dates::DateText(today).view()).append(kLineEnd);
  for (int i = 0; i < 5; ++i) out.append(kRulePiece);
  out.append(kLineEnd);
  for (int32_t i = 0; i < count; ++i) {
    PrintEntry(list, i, today, &out);
    out.append(kRulePiece).append(kLineEnd);
  }
  return out;
}

}  // namespace printing
