/*
 * Maps characters to key codes and back. AltKey, AltChar and CtrlKey share one scan code table
 * indexed by letter, so an entry changed there affects all three. They and HotKeyChar answer 0
 * when there is no result, which callers must test before comparing two answers.
 */
#include "tui/keys.h"

namespace tui {
namespace {

// Scan codes of the letters A to Z on the PC keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

uint16_t AltKey(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // 'X' has index 23 and scan code 0x2D, so the result is 0x2D00.
  if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kLetterScan[c - 'A'] << 8);
  if (c >= '1' && c <= '9') return static_cast<uint16_t>((0x78 + (c - '1')) << 8);
  if (c == '0') return 0x8100;
  return 0;
}

char AltChar(uint16_t key_code) {
  // The low byte separates Alt from Ctrl: Alt-A is 0x1E00 and Ctrl-A 0x1E01, with the same scan
  // code.
  if ((key_code & 0xFF) != 0) return 0;
  const int scan = key_code >> 8;
  for (int i = 0; i < 26; ++i) {
    if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
  }
  if (scan >= 0x78 && scan <= 0x80) return static_cast<char>('1' + (scan - 0x78));
  if (scan == 0x81) return '0';
  return 0;
}

uint16_t CtrlKey(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return static_cast<uint16_t>((kLetterScan[letter - 'A'] << 8) | (letter - 'A' + 1));
}

uint8_t UpperCp437(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  switch (c) {
    case 0x81:
      return 0x9A;  // ü
    case 0x82:
      return 0x90;  // é
    case 0x84:
      return 0x8E;  // ä
    case 0x86:
      return 0x8F;  // å
    case 0x87:
      return 0x80;  // ç
    case 0x91:
      return 0x92;  // æ
    case 0x94:
      return 0x99;  // ö
    case 0xA4:
      return 0xA5;  // ñ
    default:
      return c;
  }
}

int CStrLen(std::string_view text) {
  int n = 0;
  for (char c : text) {
    if (c != '~') ++n;
  }
  return n;
}

uint8_t HotKeyChar(std::string_view text) {
  const size_t p = text.find('~');
  // A tilde at the very end or directly followed by another marks no letter; the length test also
  // guards the read of text[p + 1].
  if (p == std::string_view::npos || p + 1 >= text.size() || text[p + 1] == '~') return 0;
  return UpperCp437(static_cast<uint8_t>(text[p + 1]));
}

}  // namespace tui
