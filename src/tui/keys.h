// The layer's 16-bit key codes: the PC keyboard's scan code in the high byte and the character in
// the low byte, as the program's texts write them (Alt-X 0x2D00, F1 0x3B00). Typed characters
// carry scan byte 0 and their CP437 character in the low byte (the space bar gives 0x3920).
#ifndef FRISTWARTE_TUI_KEYS_H_
#define FRISTWARTE_TUI_KEYS_H_

#include <cstdint>
#include <string_view>

namespace tui {

constexpr uint16_t kKeyNone = 0x0000;
constexpr uint16_t kKeyEsc = 0x011B;
constexpr uint16_t kKeyBackspace = 0x0E08;
constexpr uint16_t kKeyAltBackspace = 0x0E00;
constexpr uint16_t kKeyTab = 0x0F09;
constexpr uint16_t kKeyShiftTab = 0x0F00;
constexpr uint16_t kKeyEnter = 0x1C0D;
constexpr uint16_t kKeyCtrlEnter = 0x1C0A;
constexpr uint16_t kKeySpace = 0x3920;

constexpr uint16_t kKeyHome = 0x4700;
constexpr uint16_t kKeyUp = 0x4800;
constexpr uint16_t kKeyPageUp = 0x4900;
constexpr uint16_t kKeyLeft = 0x4B00;
constexpr uint16_t kKeyRight = 0x4D00;
constexpr uint16_t kKeyEnd = 0x4F00;
constexpr uint16_t kKeyDown = 0x5000;
constexpr uint16_t kKeyPageDown = 0x5100;
constexpr uint16_t kKeyInsert = 0x5200;
constexpr uint16_t kKeyDelete = 0x5300;
constexpr uint16_t kKeyCtrlLeft = 0x7300;
constexpr uint16_t kKeyCtrlRight = 0x7400;
constexpr uint16_t kKeyCtrlEnd = 0x7500;
constexpr uint16_t kKeyCtrlPageDown = 0x7600;
constexpr uint16_t kKeyCtrlHome = 0x7700;
constexpr uint16_t kKeyCtrlPageUp = 0x8400;
constexpr uint16_t kKeyCtrlUp = 0x8D00;
constexpr uint16_t kKeyCtrlDown = 0x9100;
constexpr uint16_t kKeyShiftInsert = 0x0500;
constexpr uint16_t kKeyCtrlInsert = 0x0400;
constexpr uint16_t kKeyShiftDelete = 0x0700;
constexpr uint16_t kKeyCtrlDelete = 0x0600;

// F1 to F10 alone and with Shift, Ctrl and Alt; F11 and F12 alone.
constexpr uint16_t kKeyF1 = 0x3B00;
constexpr uint16_t kKeyF2 = 0x3C00;
constexpr uint16_t kKeyF3 = 0x3D00;
constexpr uint16_t kKeyF4 = 0x3E00;
constexpr uint16_t kKeyF5 = 0x3F00;
constexpr uint16_t kKeyF6 = 0x4000;
constexpr uint16_t kKeyF7 = 0x4100;
constexpr uint16_t kKeyF8 = 0x4200;
constexpr uint16_t kKeyF9 = 0x4300;
constexpr uint16_t kKeyF10 = 0x4400;
constexpr uint16_t kKeyF11 = 0x8500;
constexpr uint16_t kKeyF12 = 0x8600;
constexpr uint16_t FunctionKey(int n) { return static_cast<uint16_t>((0x3A + n) << 8); }
constexpr uint16_t ShiftFunctionKey(int n) { return static_cast<uint16_t>((0x53 + n) << 8); }
constexpr uint16_t CtrlFunctionKey(int n) { return static_cast<uint16_t>((0x5D + n) << 8); }
constexpr uint16_t AltFunctionKey(int n) { return static_cast<uint16_t>((0x67 + n) << 8); }

// Alt with a letter (A to Z, either case) or a digit; 0 for any other character.
uint16_t AltKey(char c);
// The letter (upper case) or digit of an Alt key code; 0 when the code is no such key.
char AltChar(uint16_t key_code);
// Ctrl with a letter: the letter's scan code and the control character (Ctrl-A 0x1E01).
uint16_t CtrlKey(char letter);

// Keyboard shift state that accompanies a key event.
enum ShiftState : uint8_t {
  kShiftRight = 0x01,
  kShiftLeft = 0x02,
  kShiftAny = 0x03,
  kShiftCtrl = 0x04,
  kShiftAlt = 0x08,
};

// Upper case of a CP437 character: ASCII letters and the accented letters that have a capital in
// the code page (ä -> Ä, ö -> Ö, ü -> Ü, é -> É ...). Other characters are returned unchanged.
uint8_t UpperCp437(uint8_t c);

// Texts with hot-key marks: "~K~unden" shows "Kunden" with K highlighted.
// Length of the text as shown (without the tildes).
int CStrLen(std::string_view text);
// The upper-cased character after the first tilde, or 0 when the text has no mark.
uint8_t HotKeyChar(std::string_view text);

}  // namespace tui

#endif  // FRISTWARTE_TUI_KEYS_H_
