// Events and the standard command numbers of the text-UI layer. An event is a key press, a mouse
// action, a command (sent along the focus chain) or a broadcast (sent to every view of a group).
// The command numbers below 256 that the program's texts name (10 OK, 53 scroll bar changed, 56
// list item selected) keep these values.
#ifndef FRISTWARTE_TUI_EVENTS_H_
#define FRISTWARTE_TUI_EVENTS_H_

#include <cstdint>

#include "tui/geometry.h"

namespace tui {

// Event kinds, as bits so that views can name the kinds they take in one mask.
enum EventKind : uint16_t {
  kEvNothing = 0x0000,
  kEvMouseDown = 0x0001,
  kEvMouseUp = 0x0002,
  kEvMouseMove = 0x0004,  // movement while a button is held
  kEvMouseAuto = 0x0008,  // repeats while a button is held still
  kEvKeyDown = 0x0010,
  kEvMouseWheel = 0x0020,
  kEvCommand = 0x0100,
  kEvBroadcast = 0x0200,

  kEvMouse = 0x002F,  // every mouse kind: delivered to the view under the mouse
  kEvKeyboard = 0x0010,
  kEvMessage = 0xFF00,  // commands and broadcasts
  kEvFocused = 0x0110,  // keys and commands: delivered along the focus chain
};

// Mouse buttons after the button-swap setting has been applied.
enum MouseButton : uint8_t {
  kMbLeft = 0x01,
  kMbRight = 0x02,
  kMbMiddle = 0x04,
};

struct KeyInfo {
  uint16_t code = 0;  // the 16-bit key code (tui/keys.h)
  uint8_t shift = 0;  // ShiftState bits
  uint8_t char_code() const { return static_cast<uint8_t>(code & 0xFF); }
  uint8_t scan_code() const { return static_cast<uint8_t>(code >> 8); }
};

struct MouseInfo {
  Point where;                // screen coordinates
  uint8_t buttons = 0;        // MouseButton bits held (for a release: the button released)
  bool double_click = false;  // a press within the double-click interval of the previous one
  int wheel = 0;              // -1 up, +1 down for kEvMouseWheel
};

struct MessageInfo {
  uint16_t command = 0;
  void* info = nullptr;  // a view, a record or nothing, as the command defines
};

struct Event {
  uint16_t what = kEvNothing;
  KeyInfo key;
  MouseInfo mouse;
  MessageInfo message;

  static Event Key(uint16_t code, uint8_t shift = 0) {
    Event e;
    e.what = kEvKeyDown;
    e.key.code = code;
    e.key.shift = shift;
    return e;
  }
  static Event Command(uint16_t command, void* info = nullptr) {
    Event e;
    e.what = kEvCommand;
    e.message = {command, info};
    return e;
  }
  static Event Broadcast(uint16_t command, void* info = nullptr) {
    Event e;
    e.what = kEvBroadcast;
    e.message = {command, info};
    return e;
  }
  static Event Mouse(uint16_t what, Point where, uint8_t buttons, bool double_click = false) {
    Event e;
    e.what = what;
    e.mouse.where = where;
    e.mouse.buttons = buttons;
    e.mouse.double_click = double_click;
    return e;
  }
};

// Standard commands. Commands 0 to 65535 can all be disabled (tui/command_set.h).
constexpr uint16_t kCmValid = 0;
constexpr uint16_t kCmQuit = 1;
constexpr uint16_t kCmError = 2;
constexpr uint16_t kCmMenu = 3;
constexpr uint16_t kCmClose = 4;
constexpr uint16_t kCmZoom = 5;
constexpr uint16_t kCmResize = 6;
constexpr uint16_t kCmNext = 7;
constexpr uint16_t kCmPrev = 8;
constexpr uint16_t kCmHelp = 9;
constexpr uint16_t kCmOK = 10;
constexpr uint16_t kCmCancel = 11;
constexpr uint16_t kCmYes = 12;
constexpr uint16_t kCmNo = 13;
constexpr uint16_t kCmDefault = 14;  // Enter in a dialog: the default button answers
constexpr uint16_t kCmDosShell = 36;
// A typed character that code page 437 lacks and that has no plain form in it: the key decoder
// puts this command where the key would have been, and the program rings the bell and says so
// in the status line instead of passing it on.
constexpr uint16_t kCmCharacterRefused = 37;

// Broadcasts.
constexpr uint16_t kCmReceivedFocus = 50;  // info: the view that got the focus
constexpr uint16_t kCmReleasedFocus = 51;  // info: the view that lost it; also the
                                           // validity check when a view is left
constexpr uint16_t kCmCommandSetChanged = 52;
constexpr uint16_t kCmScrollBarChanged = 53;  // info: the scroll bar
constexpr uint16_t kCmScrollBarClicked = 54;
constexpr uint16_t kCmSelectWindowNum = 55;   // info: the number as intptr_t
constexpr uint16_t kCmListItemSelected = 56;  // info: the list
constexpr uint16_t kCmGrabDefault = 61;       // a button takes the default role while focused
constexpr uint16_t kCmReleaseDefault = 62;
// Sent by the program to a view it starts to run (a dialog, a window): the views that follow the
// enabled commands take the program's set, which they could not see while they were built.
constexpr uint16_t kCmFollowCommandSet = 63;

}  // namespace tui

#endif  // FRISTWARTE_TUI_EVENTS_H_
