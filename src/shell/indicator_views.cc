/*
 * Draws one-line indicators for date and time, available memory, database name and a counter. Each
 * Update reads its source and compares it with what was last shown; only a difference is stored,
 * drawn and reported as true. Draw paints from the stored value alone, so a repaint does not query
 * the source again.
 */
#include "shell/indicator_views.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "dates/today.h"
#include "divers/clock.h"
#include "platform/free_memory.h"
#include "shell/settings_blocks.h"
#include "tui/palette.h"

namespace shell {
namespace {

// Pads to at least two digits: 7 gives "07", 12 stays "12".
std::string TwoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

void DrawLeft(tui::Canvas& canvas, const tui::View& view, const std::string& text, uint8_t attr) {
  // The whole row is cleared first, or the tail of a longer earlier text would remain.
  canvas.FillRow(0, 0, view.size().x, ' ', attr);
  canvas.Text(0, 0, text, attr, view.size().x);
}

}  // namespace

std::string TimeText(int hour, int minute, int second) {
  return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

ClockView::ClockView(const tui::Rect& bounds, dates::Today& today)
    : tui::View(bounds), today_(&today) {}

bool ClockView::Update() {
  uint8_t h = 0, m = 0, s = 0;
  if (!today_->clock().ReadClockTime(&h, &m, &s)) return false;
  // The date is refreshed only when the hour differs from the one shown, which includes midnight;
  // it must happen before the date text is read below.
  if (h != hour_) today_->Refresh();
  if (std::abs(s - second_) < 1 && h == hour_ && m == minute_) return false;
  hour_ = h;
  minute_ = m;
  second_ = s;
  // Date and time part are each kept to 35 characters.
  std::string date(today_->Weekday().view().substr(0, 2));
  date += ",";
  date += today_->Text().view();
  text_ = date.substr(0, 35) + "  " + TimeText(h, m, s).substr(0, 35);
  DrawView();
  return true;
}

int ClockView::MillisecondsToNextSecond() const {
  platform::CivilTime now;
  if (!today_->clock().Read(&now)) return -1;
  // The result lies between 1 and 1000, never 0: at 250 ms into the second it is 750. A clock that
  // cannot be read gives -1 instead.
  return 1000 - std::clamp(now.nanosecond / 1000000, 0, 999);
}

void ClockView::Draw(tui::Canvas& canvas) { DrawLeft(canvas, *this, text_, GetColor(1)); }

tui::Palette ClockView::GetPalette() const { return tui::Palette("\x02", 1); }

HeapView::HeapView(const tui::Rect& bounds, platform::MemoryInfo& memory)
    : tui::View(bounds), memory_(memory) {}

bool HeapView::Update() {
  const int64_t free = memory_.AvailableBytes();
  if (free == shown_) return false;
  shown_ = free;
  DrawView();
  return true;
}

void HeapView::Draw(tui::Canvas& canvas) {
  uint8_t attr;
  // The critical bound itself counts as critical, while the warning bound already counts as
  // normal.
  if (shown_ <= kHeapCritical) {
    attr = tui::kErrorAttribute;
  } else if (shown_ < kHeapWarning) {
    attr = GetColor(2);
  } else {
    attr = GetColor(3);
  }
  // A host has far more memory than the columns can show: the largest number that fits stands
  // for "at least this much".
  const int columns = std::max(0, size().x - 5);
  // Becomes ten to the power of the columns left beside " Byte": a width of 12 leaves 7, so
  // 9999999 is the largest number shown. The loop's second condition stops before the
  // multiplication could overflow.
  int64_t limit = 1;
  for (int i = 0; i < columns && limit < INT64_MAX / 10; ++i) limit *= 10;
  std::string number = std::to_string(std::min(shown_, limit - 1));
  // Padding on the left keeps the number right-aligned against its unit.
  if (static_cast<int>(number.size()) < columns) {
    number.insert(0, static_cast<size_t>(columns) - number.size(), ' ');
  }
  DrawLeft(canvas, *this, number + " Byte", attr);
}

tui::Palette HeapView::GetPalette() const { return tui::Palette("\x02\x19\x1A", 3); }

// Drops the directories but keeps the drive: "C:\DATA\KUNDEN" becomes "C:KUNDEN". A name without a
// backslash is left whole, so its drive is not put in twice.
std::string DatabaseNameShown(std::string_view name) {
  name = name.substr(0, 79);
  const size_t slash = name.rfind('\\');
  std::string shown(slash == std::string_view::npos ? name : name.substr(slash + 1));
  if (name.size() >= 2 && name[1] == ':' && slash != std::string_view::npos) {
    shown.insert(0, name.substr(0, 2));
  }
  return shown;
}

DatabaseNameView::DatabaseNameView(const tui::Rect& bounds, const DatabaseNameBlock& block)
    : tui::View(bounds), block_(&block) {}

bool DatabaseNameView::Update() {
  std::string shown = DatabaseNameShown(block_->Name().view());
  // The flag forces the first draw even if the name equals the initial text.
  if (drawn_ && shown == text_) return false;
  drawn_ = true;
  text_ = std::move(shown);
  DrawView();
  return true;
}

void DatabaseNameView::Draw(tui::Canvas& canvas) { DrawLeft(canvas, *this, text_, GetColor(1)); }

tui::Palette DatabaseNameView::GetPalette() const { return tui::Palette("\x02", 1); }

CounterView::CounterView(const tui::Rect& bounds, Source source)
    : tui::View(bounds), source_(std::move(source)) {
  state_ |= tui::kSfDisabled;
}

bool CounterView::Update() {
  const int32_t value = source_();
  if (value == shown_) return false;
  shown_ = value;
  DrawView();
  return true;
}

void CounterView::Draw(tui::Canvas& canvas) {
  // A negative count leaves the row blank, whereas 0 is shown as "0".
  DrawLeft(canvas, *this, shown_ < 0 ? std::string() : std::to_string(shown_), GetColor(1));
}

tui::Palette CounterView::GetPalette() const { return tui::Palette("\x20", 1); }

}  // namespace shell
