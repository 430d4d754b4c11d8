/*
 * Queues input, waits, resizes and checks in script_ and plays them back through Poll, at most one
 * step per call, moving a simulated clock instead of sleeping. Present copies the drawn cells, and
 * Text, AttrAt and CharAt read that copy, so a check sees the picture of the latest Present.
 * Resize steps change the size reported to the program, while the copy keeps its old size until
 * the next Present. Steps still queued at destruction become a test failure.
 */
#include "testing/fake_terminal.h"

#include <gtest/gtest.h>

#include <iterator>

#include "platform/cp437.h"

namespace fwtest {

using platform::InputItem;
using platform::MouseReport;

FakeTerminal::FakeTerminal(int width, int height, int colors)
    : width_(width), height_(height), colors_(colors) {}

FakeTerminal::~FakeTerminal() {
  if (script_.empty()) return;
  // The failure points at the first check that never ran, where there is one.
  const char* file = __FILE__;
  // This place is reported when the steps left over hold no check; otherwise the first check's own
  // place replaces it.
  int line = __LINE__;
  std::string lines;
  for (const Step& s : script_) {
    if (s.kind != Step::kCheck) continue;
    if (lines.empty()) {
      file = s.file;
      line = s.line;
    } else {
      lines += ", ";
    }
    lines += std::to_string(s.line);
  }
  ADD_FAILURE_AT(file, line) << "The stand-in terminal ended with " << Unplayed() << " never played"
                             << (lines.empty() ? "" : "; checks queued at lines " + lines) << ".";
}

int FakeTerminal::DropUnplayed() {
  const int dropped = static_cast<int>(script_.size());
  script_.clear();
  return dropped;
}

std::string FakeTerminal::Unplayed() const {
  if (script_.empty()) return "";
  // Counts are indexed by the enum value, so this order must follow Step::Kind; a new kind needs a
  // name here too.
  static constexpr const char* kNames[] = {"input", "wait", "check", "resize"};  // by Step::Kind
  int counts[std::size(kNames)] = {};
  for (const Step& s : script_) ++counts[s.kind];
  auto counted = [](int n, const char* name) {
    return std::to_string(n) + " " + name + (n == 1 ? "" : "s");
  };
  std::string parts;
  for (size_t kind = 0; kind < std::size(kNames); ++kind) {
    if (counts[kind] == 0) continue;
    if (!parts.empty()) parts += ", ";
    parts += counted(counts[kind], kNames[kind]);
  }
  return counted(static_cast<int>(script_.size()), "step") + " (" + parts + ")";
}

void FakeTerminal::AddInput(std::vector<InputItem> items, int gap_ms) {
  Step s;
  s.kind = Step::kInput;
  s.items = std::move(items);
  s.gap_ms = gap_ms;
  script_.push_back(std::move(s));
}

void FakeTerminal::Type(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length of the character: 0x41 is one byte, 0xC3 starts two, 0xE2
    // three, and what remains counts as four. A sequence cut off at the end of the text is queued
    // as it is, because substr stops there.
    const size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    Bytes(utf8.substr(i, len));
    i += len;
  }
}

void FakeTerminal::Bytes(std::string_view raw) {
  std::vector<InputItem> items;
  // All bytes go into one step and so reach the program in a single burst, which is how an escape
  // sequence differs from separately typed keys.
  for (char c : raw) items.push_back(InputItem::Byte(static_cast<uint8_t>(c)));
  AddInput(std::move(items), step_gap_ms_);
}

void FakeTerminal::Key(platform::TermKey key, uint8_t modifiers) {
  AddInput({InputItem::Key(key, modifiers)}, step_gap_ms_);
}

void FakeTerminal::Alt(char c) {
  const char seq[2] = {'\x1b', c};
  Bytes(std::string_view(seq, 2));
}

void FakeTerminal::Press(int x, int y, uint8_t button) {
  AddInput({InputItem::Mouse({MouseReport::kPress, button, x, y})}, step_gap_ms_);
}

void FakeTerminal::Release(int x, int y, uint8_t button) {
  // The release follows its press by a fixed 50 ms whatever the step gap, so SetStepGap does not
  // stretch a click.
  AddInput({InputItem::Mouse({MouseReport::kRelease, button, x, y})}, 50);
}

void FakeTerminal::MoveTo(int x, int y) {
  AddInput({InputItem::Mouse({MouseReport::kMove, 0, x, y})}, 50);
}

void FakeTerminal::Wheel(int x, int y, bool up) {
  AddInput({InputItem::Mouse({up ? MouseReport::kWheelUp : MouseReport::kWheelDown, 0, x, y})},
           step_gap_ms_);
}

void FakeTerminal::Click(int x, int y, uint8_t button) {
  Press(x, y, button);
  Release(x, y, button);
}

void FakeTerminal::DoubleClick(int x, int y, int gap_ms) {
  Click(x, y);
  // The gap runs from the first release to the second press. With the default 100 the presses are
  // 150 ms apart: 50 to the release, then 100.
  AddInput({InputItem::Mouse({MouseReport::kPress, platform::kTermButtonLeft, x, y})}, gap_ms);
  Release(x, y);
}

void FakeTerminal::Resize(int width, int height) {
  Step s;
  s.kind = Step::kResize;
  s.width = width;
  s.height = height;
  script_.push_back(std::move(s));
}

void FakeTerminal::Wait(int ms) {
  Step s;
  s.kind = Step::kWait;
  s.gap_ms = ms;
  script_.push_back(std::move(s));
}

void FakeTerminal::Then(std::function<void()> check, const char* file, int line) {
  Step s;
  s.kind = Step::kCheck;
  s.check = std::move(check);
  s.file = file;
  s.line = line;
  script_.push_back(std::move(s));
}

platform::PollResult FakeTerminal::Poll(int timeout_ms, std::vector<InputItem>* burst) {
  // Input is played only to a program that waits; a look without waiting finds nothing.
  if (timeout_ms <= 0) {
    // An empty script reports the end even to a call that does not wait; otherwise the queue and
    // the clock stay untouched.
    return script_.empty() ? platform::PollResult::kEnded : platform::PollResult::kTimeout;
  }
  while (!script_.empty()) {
    Step& s = script_.front();
    switch (s.kind) {
      case Step::kCheck: {
        // The check is moved out and its step removed before it runs, since it may itself queue or
        // drop steps, which would invalidate s.
        std::function<void()> check = std::move(s.check);
        script_.pop_front();
        check();
        // The program gets a chance to act on what the check did before the next step.
        return platform::PollResult::kTimeout;
      }
      case Step::kWait:
        if (s.gap_ms > timeout_ms) {
          // A wait longer than the timeout is used up over several polls. With Wait(25) and a
          // timeout of 10 the clock moves by 10, 10 and 5, and the third poll removes the step.
          s.gap_ms -= timeout_ms;
          now_ms_ += timeout_ms;
        } else {
          now_ms_ += s.gap_ms;
          script_.pop_front();
        }
        return platform::PollResult::kTimeout;
      case Step::kResize:
        width_ = s.width;
        height_ = s.height;
        script_.pop_front();
        // The new size is already in place when the event arrives, so a program that asks for
        // Width and Height in response gets the new values. The clock does not move.
        burst->push_back(InputItem::Resize());
        return platform::PollResult::kInput;
      case Step::kInput:
        // The whole gap passes at once even when it exceeds timeout_ms: a poll of 10 ms can move
        // the clock by 1000.
        now_ms_ += s.gap_ms;
        burst->insert(burst->end(), s.items.begin(), s.items.end());
        script_.pop_front();
        return platform::PollResult::kInput;
    }
  }
  return platform::PollResult::kEnded;
}

void FakeTerminal::Present(const std::vector<platform::ScreenCell>& cells, int width, int height,
                           const platform::CursorState& cursor, platform::AttributeMode mode) {
  ++presents_;
  changed_cells_ = 0;
  // After Invalidate or Resume, or with a different size, there is no comparable picture and the
  // whole screen counts as changed. The comparison has to come before cells_ is overwritten below.
  if (invalidated_ || width != cells_width_ || height != cells_height_ ||
      cells.size() != cells_.size()) {
    changed_cells_ = static_cast<int>(cells.size());
  } else {
    for (size_t i = 0; i < cells.size(); ++i) {
      if (!(cells[i] == cells_[i])) ++changed_cells_;
    }
  }
  invalidated_ = false;
  cells_ = cells;
  cells_width_ = width;
  cells_height_ = height;
  cursor_ = cursor;
  mode_ = mode;
}

void FakeTerminal::Suspend() {
  ++suspends_;
  suspended_ = true;
}

void FakeTerminal::Resume() {
  suspended_ = false;
  // The next Present then counts all cells as changed, as for a screen that must be redrawn after
  // something else used it.
  invalidated_ = true;
}

std::string FakeTerminal::Text(int x, int y, int width) const {
  std::string row;
  if (y < 0 || y >= cells_height_) return row;
  // Columns outside the picture are left out, not padded: x = -2 with width 5 yields columns 0 to
  // 2.
  for (int i = x; i < x + width && i < cells_width_; ++i) {
    if (i < 0) continue;
    row.push_back(static_cast<char>(cells_[static_cast<size_t>(y) * cells_width_ + i].ch));
  }
  // Cells hold one CP437 byte each, but the UTF-8 result may use several bytes per column, so its
  // size() is not a column count.
  return platform::Cp437ToUtf8(row, platform::ControlBytes::kAsSymbols);
}

std::string FakeTerminal::Line(int y) const { return Text(0, y, cells_width_); }

std::vector<std::string> FakeTerminal::Lines() const {
  std::vector<std::string> lines;
  for (int y = 0; y < cells_height_; ++y) lines.push_back(Line(y));
  return lines;
}

uint8_t FakeTerminal::AttrAt(int x, int y) const {
  // Outside the picture the answer is 0, which a cell inside may hold as well.
  if (x < 0 || y < 0 || x >= cells_width_ || y >= cells_height_) return 0;
  return cells_[static_cast<size_t>(y) * cells_width_ + x].attr;
}

uint8_t FakeTerminal::CharAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= cells_width_ || y >= cells_height_) return 0;
  return cells_[static_cast<size_t>(y) * cells_width_ + x].ch;
}

}  // namespace fwtest
