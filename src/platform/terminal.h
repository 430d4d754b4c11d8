// The full-screen terminal as the text-UI layer sees it: a grid of cells to present, input items
// to poll, and a monotonic clock for mouse timing. The real one is the ncursesw backend; tests use
// the stand-in terminal of src/testing, which renders into memory and plays scripted input.
#ifndef FRISTWARTE_PLATFORM_TERMINAL_H_
#define FRISTWARTE_PLATFORM_TERMINAL_H_

#include <cstdint>
#include <vector>

#include "platform/screen_cell.h"

namespace platform {

// Keys that the terminal reports by name rather than as bytes of its UTF-8 stream.
enum class TermKey : uint8_t {
  kNone,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kBackspace,
  kBackTab,
  kEnter,  // the keypad's Enter
  kF1,     // kF1 + n - 1 is Fn, up to F12
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// Modifier bits of a named key.
enum TermModifier : uint8_t {
  kModShift = 1,
  kModCtrl = 2,
  kModAlt = 4,
};

// Mouse buttons as the terminal reports them (before the layer swaps left and right).
enum TermButton : uint8_t {
  kTermButtonLeft = 1,
  kTermButtonRight = 2,
  kTermButtonMiddle = 4,
};

struct MouseReport {
  enum Kind : uint8_t { kPress, kRelease, kMove, kWheelUp, kWheelDown };
  Kind kind = kPress;
  uint8_t button = 0;  // the button pressed or released (kTermButton...); 0 for moves and wheel
  int x = 0;
  int y = 0;
};

// One item of terminal input. Bytes of the UTF-8 stream arrive one by one; an escape byte followed
// by another item of the same burst is the Alt prefix.
struct InputItem {
  enum Kind : uint8_t { kByte, kKey, kMouse, kResize };
  Kind kind = kByte;
  uint8_t byte = 0;
  TermKey key = TermKey::kNone;
  uint8_t modifiers = 0;  // TermModifier bits of a named key
  MouseReport mouse;

  static InputItem Byte(uint8_t b) {
    InputItem i;
    i.byte = b;
    return i;
  }
  static InputItem Key(TermKey k, uint8_t mods = 0) {
    InputItem i;
    i.kind = kKey;
    i.key = k;
    i.modifiers = mods;
    return i;
  }
  static InputItem Mouse(MouseReport m) {
    InputItem i;
    i.kind = kMouse;
    i.mouse = m;
    return i;
  }
  static InputItem Resize() {
    InputItem i;
    i.kind = kResize;
    return i;
  }
};

// How attribute bytes are shown: in colour, or in the monochrome adapter's manner (normal, bold,
// reverse, underline).
enum class AttributeMode { kColor, kMonochrome };

struct CursorState {
  bool visible = false;
  bool block = false;  // insert mode shows a block cursor where the terminal can
  int x = 0;
  int y = 0;
};

enum class PollResult {
  kInput,    // *burst holds at least one item
  kTimeout,  // nothing arrived within the time
  kEnded,    // the input is gone for good (closed terminal, or a script played to its end)
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  virtual int Width() = 0;
  virtual int Height() = 0;
  // Number of colours: 0 for a monochrome terminal, 8, 16, 256 ...
  virtual int Colors() = 0;
  // True when the user asked for no colours (the environment variable NO_COLOR set, not empty).
  virtual bool ColorSuppressed() = 0;
  // Waits up to timeout_ms (0: do not wait) and appends every item that is available at once.
  virtual PollResult Poll(int timeout_ms, std::vector<InputItem>* burst) = 0;
  // Shows the grid (width * height cells, row by row) and the cursor. Only cells that differ from
  // what the terminal shows are sent.
  virtual void Present(const std::vector<ScreenCell>& cells, int width, int height,
                       const CursorState& cursor, AttributeMode mode) = 0;
  // The next Present sends every cell (after a shell or a suspension).
  virtual void Invalidate() = 0;
  // Gives the terminal back to the line mode (for a shell) and takes it again.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Milliseconds on a monotonic clock, for double clicks, repeats and timers.
  virtual int64_t NowMilliseconds() = 0;
  virtual void Beep() = 0;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_TERMINAL_H_
