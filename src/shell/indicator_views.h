// The six indicators the application keeps on its menu bar and status line: the clock with
// today's date, the free memory, the database name and the three due-list counters. Each one
// looks at its value when the application idles and asks for a redraw only when it changed.
#ifndef FRISTWARTE_SHELL_INDICATOR_VIEWS_H_
#define FRISTWARTE_SHELL_INDICATOR_VIEWS_H_

#include <cstdint>
#include <functional>
#include <string>

#include "dates/today.h"
#include "platform/free_memory.h"
#include "shell/settings_blocks.h"
#include "tui/view.h"

namespace shell {

// "Sa,5.3.1994  10:00:00": weekday abbreviation, today's date and the time, in menu colours.
class ClockView : public tui::View {
 public:
  // today: the date shown and its program clock; not owned.
  ClockView(const tui::Rect& bounds, dates::Today& today);
  // Reads the program clock. When the hour differs from the hour last shown, today's date is
  // read again first. Returns true when the view was redrawn (the second changed). A clock that
  // cannot be read leaves the view as it is.
  bool Update();
  // Milliseconds until the program clock shows its next second (1 to 1000); -1 when the clock
  // cannot be read.
  int MillisecondsToNextSecond() const;
  const std::string& text() const { return text_; }
  void Draw(tui::Canvas& canvas) override;
  tui::Palette GetPalette() const override;

 private:
  dates::Today* today_;
  int hour_ = 25;
  int minute_ = 61;
  int second_ = 61;
  std::string text_;
};

// The free memory in bytes, right-aligned in all but five columns, then " Byte". Low memory is
// shown in the error colour (up to 125000 bytes), little in warning colours (below 225000).
class HeapView : public tui::View {
 public:
  // The figures come from memory (not owned).
  HeapView(const tui::Rect& bounds, platform::MemoryInfo& memory);
  // Returns true when the value changed since it was last shown.
  bool Update();
  int64_t shown() const { return shown_; }
  void Draw(tui::Canvas& canvas) override;
  tui::Palette GetPalette() const override;

 private:
  platform::MemoryInfo& memory_;
  int64_t shown_ = -1;
};

// The database name as the user knows it: the part after the last backslash, with a drive
// letter and colon in front when the name has one.
class DatabaseNameView : public tui::View {
 public:
  // block: the database name shown; not owned.
  DatabaseNameView(const tui::Rect& bounds, const DatabaseNameBlock& block);
  bool Update();
  const std::string& text() const { return text_; }
  void Draw(tui::Canvas& canvas) override;
  tui::Palette GetPalette() const override;

 private:
  const DatabaseNameBlock* block_;
  std::string text_;
  bool drawn_ = false;
};

// The shown form of a database name (CP437).
std::string DatabaseNameShown(std::string_view name);

// One due-list counter in the status line, left-aligned. Disabled: it takes no focus and no
// clicks.
class CounterView : public tui::View {
 public:
  using Source = std::function<int32_t()>;
  CounterView(const tui::Rect& bounds, Source source);
  bool Update();
  int32_t shown() const { return shown_; }
  void Draw(tui::Canvas& canvas) override;
  tui::Palette GetPalette() const override;

 private:
  Source source_;
  int32_t shown_ = -1;
};

// The time of day as "hh:mm:ss".
std::string TimeText(int hour, int minute, int second);

// Free memory at or below this is shown in the error colour; below kHeapWarning in palette
// entry 25, otherwise in entry 26.
inline constexpr int64_t kHeapCritical = 125000;
inline constexpr int64_t kHeapWarning = 225000;

}  // namespace shell

#endif  // FRISTWARTE_SHELL_INDICATOR_VIEWS_H_
