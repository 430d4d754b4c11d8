// The stand-in terminal: renders into memory and plays a script of input. Tests build a dialog,
// script keys, clicks and checks, run the dialog, and compare the drawn lines with literal text.
// Script steps are played one per wait of the program (so every key is handled, idle work done
// and the screen presented before the next); a check step runs its function at that moment.
// When the script has been played to its end the input ends, and every modal loop ends as if
// cancelled. The clock advances 1000 ms per input step unless a step says otherwise. A step still
// unplayed when the terminal is destroyed fails the running test: a check that never ran must not
// pass as if it had.
#ifndef FRISTWARTE_TESTING_FAKE_TERMINAL_H_
#define FRISTWARTE_TESTING_FAKE_TERMINAL_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace fwtest {

class FakeTerminal : public platform::Terminal {
 public:
  explicit FakeTerminal(int width = 80, int height = 25, int colors = 256);
  // Records a test failure naming how many steps of each kind were never played.
  ~FakeTerminal() override;
  FakeTerminal(const FakeTerminal&) = delete;
  FakeTerminal& operator=(const FakeTerminal&) = delete;

  // --- Script.
  // Each character of a UTF-8 text as its own key press.
  void Type(std::string_view utf8);
  // Raw bytes arriving at once (an escape sequence, Alt as ESC + key).
  void Bytes(std::string_view raw);
  void Key(platform::TermKey key, uint8_t modifiers = 0);
  // Alt with a character: ESC followed at once by it.
  void Alt(char c);
  void Esc() { Bytes("\x1b"); }
  void Enter() { Bytes("\r"); }
  void Tab() { Bytes("\t"); }
  void Press(int x, int y, uint8_t button = platform::kTermButtonLeft);
  void Release(int x, int y, uint8_t button = platform::kTermButtonLeft);
  void MoveTo(int x, int y);
  void Wheel(int x, int y, bool up);
  // A press and a release at the same place.
  void Click(int x, int y, uint8_t button = platform::kTermButtonLeft);
  // Two clicks gap_ms apart.
  void DoubleClick(int x, int y, int gap_ms = 100);
  // The terminal takes a new size and reports it.
  void Resize(int width, int height);
  // Nothing happens for a while: the program idles (time advances by its waits).
  void Wait(int ms);
  // Runs the function when the program next waits for input (after it presented the screen).
  // The place of the call is kept to name the check if it is never played.
  void Then(std::function<void()> check, const char* file = __builtin_FILE(),
            int line = __builtin_LINE());
  // The next input step comes this many milliseconds after the previous one (default 1000).
  void SetStepGap(int ms) { step_gap_ms_ = ms; }
  bool ScriptDone() const { return script_.empty(); }
  // Drops the steps not played yet, for a test whose program ends on purpose before its script
  // does; the steps dropped are not reported as unplayed. Returns how many there were.
  int DropUnplayed();
  // How the steps not played yet read, e.g. "3 steps (2 inputs, 1 check)"; "" when none are left.
  std::string Unplayed() const;

  // --- What was presented.
  std::string Line(int y) const;  // UTF-8
  std::vector<std::string> Lines() const;
  // Columns x to x + width of a line (UTF-8).
  std::string Text(int x, int y, int width) const;
  uint8_t AttrAt(int x, int y) const;
  uint8_t CharAt(int x, int y) const;
  const platform::CursorState& cursor() const { return cursor_; }
  platform::AttributeMode mode() const { return mode_; }
  int presents() const { return presents_; }
  // Cells that differed from the previous picture at the last Present.
  int changed_cells() const { return changed_cells_; }
  int beeps() const { return beeps_; }
  int suspends() const { return suspends_; }
  bool suspended() const { return suspended_; }
  int64_t now() const { return now_ms_; }

  void set_colors(int colors) { colors_ = colors; }
  void set_color_suppressed(bool s) { color_suppressed_ = s; }

  // platform::Terminal
  int Width() override { return width_; }
  int Height() override { return height_; }
  int Colors() override { return colors_; }
  bool ColorSuppressed() override { return color_suppressed_; }
  platform::PollResult Poll(int timeout_ms, std::vector<platform::InputItem>* burst) override;
  void Present(const std::vector<platform::ScreenCell>& cells, int width, int height,
               const platform::CursorState& cursor, platform::AttributeMode mode) override;
  void Invalidate() override { invalidated_ = true; }
  void Suspend() override;
  void Resume() override;
  int64_t NowMilliseconds() override { return now_ms_; }
  void Beep() override { ++beeps_; }

 private:
  struct Step {
    enum Kind { kInput, kWait, kCheck, kResize } kind = kInput;
    std::vector<platform::InputItem> items;
    int gap_ms = 0;
    int width = 0, height = 0;
    std::function<void()> check;
    const char* file = nullptr;  // where a check was queued
    int line = 0;
  };
  void AddInput(std::vector<platform::InputItem> items, int gap_ms);

  int width_, height_, colors_;
  bool color_suppressed_ = false;
  std::deque<Step> script_;
  int step_gap_ms_ = 1000;
  int64_t now_ms_ = 100000;
  std::vector<platform::ScreenCell> cells_;
  int cells_width_ = 0;
  int cells_height_ = 0;
  platform::CursorState cursor_;
  platform::AttributeMode mode_ = platform::AttributeMode::kColor;
  int presents_ = 0;
  int changed_cells_ = 0;
  int beeps_ = 0;
  int suspends_ = 0;
  bool suspended_ = false;
  bool invalidated_ = true;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_TERMINAL_H_
