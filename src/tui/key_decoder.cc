/*
 * Works on one burst of terminal input in two passes. DecodeX10Mouse copies the items and folds
 * each raw mouse report into one mouse item; DecodeKeys then turns bytes and named keys into key
 * events and skips the rest. The mouse pass has to come first, because DecodeKeys would read a
 * report's bytes as typed keys. Nothing is kept between calls, so a character or report split over
 * two bursts is not joined.
 */
#include "tui/key_decoder.h"

#include <optional>
#include <string>

#include "platform/cp437.h"
#include "tui/keys.h"

namespace tui {
namespace {

using platform::InputItem;
using platform::TermKey;

uint8_t ShiftStateOf(uint8_t mods) {
  uint8_t s = 0;
  if (mods & platform::kModShift) s |= kShiftLeft;
  if (mods & platform::kModCtrl) s |= kShiftCtrl;
  if (mods & platform::kModAlt) s |= kShiftAlt;
  return s;
}

// The key code of a named key with modifiers; 0 when there is none.
uint16_t NamedKeyCode(TermKey key, uint8_t mods) {
  const bool shift = mods & platform::kModShift;
  const bool ctrl = mods & platform::kModCtrl;
  const bool alt = mods & platform::kModAlt;
  // The subtraction needs kF1 to kF10 to be consecutive in TermKey: kF3 gives n = 3. With several
  // modifiers held, Alt wins over Ctrl and Ctrl over Shift.
  if (key >= TermKey::kF1 && key <= TermKey::kF10) {
    const int n = static_cast<int>(key) - static_cast<int>(TermKey::kF1) + 1;
    if (alt) return AltFunctionKey(n);
    if (ctrl) return CtrlFunctionKey(n);
    if (shift) return ShiftFunctionKey(n);
    return FunctionKey(n);
  }
  // Shift does not change the code of the arrows, Home, End or the page keys: Shift-Left is
  // kKeyLeft, and only the event's shift state tells the two apart. For Insert and Delete, Shift
  // wins over Ctrl.
  switch (key) {
    case TermKey::kF11:
      return kKeyF11;
    case TermKey::kF12:
      return kKeyF12;
    case TermKey::kUp:
      return ctrl ? kKeyCtrlUp : kKeyUp;
    case TermKey::kDown:
      return ctrl ? kKeyCtrlDown : kKeyDown;
    case TermKey::kLeft:
      return ctrl ? kKeyCtrlLeft : kKeyLeft;
    case TermKey::kRight:
      return ctrl ? kKeyCtrlRight : kKeyRight;
    case TermKey::kHome:
      return ctrl ? kKeyCtrlHome : kKeyHome;
    case TermKey::kEnd:
      return ctrl ? kKeyCtrlEnd : kKeyEnd;
    case TermKey::kPageUp:
      return ctrl ? kKeyCtrlPageUp : kKeyPageUp;
    case TermKey::kPageDown:
      return ctrl ? kKeyCtrlPageDown : kKeyPageDown;
    case TermKey::kInsert:
      return shift ? kKeyShiftInsert : ctrl ? kKeyCtrlInsert : kKeyInsert;
    case TermKey::kDelete:
      return shift ? kKeyShiftDelete : ctrl ? kKeyCtrlDelete : kKeyDelete;
    case TermKey::kBackspace:
      return alt ? kKeyAltBackspace : kKeyBackspace;
    case TermKey::kBackTab:
      return kKeyShiftTab;
    case TermKey::kEnter:
      return kKeyEnter;
    default:
      return 0;
  }
}

// The key code of a single byte below 0x80 (alt: after the escape prefix); 0 to drop it.
uint16_t ByteKeyCode(uint8_t b, bool alt) {
  if (alt) {
    // AltKey answers 0 for a character without an Alt code, such as '-'. The byte then falls
    // through to its plain code, and DecodeKeys still marks the event with kShiftAlt.
    if (const uint16_t k = AltKey(static_cast<char>(b))) return k;
    if (b == 0x7F || b == 0x08) return kKeyAltBackspace;
  }
  // These cases must come before the Ctrl range below: 0x08, 0x09, 0x0A and 0x0D lie inside it and
  // would otherwise become Ctrl-H, Ctrl-I, Ctrl-J and Ctrl-M.
  switch (b) {
    case 0x08:
    case 0x7F:
      return kKeyBackspace;
    case 0x09:
      return kKeyTab;
    case 0x0D:
      return kKeyEnter;
    case 0x0A:
      return kKeyCtrlEnter;
    case 0x1B:
      return kKeyEsc;
    case 0x20:
      return kKeySpace;
    default:
      break;
  }
  if (b >= 0x01 && b <= 0x1A) return CtrlKey(static_cast<char>('A' + b - 1));
  if (b < 0x20) return 0;
  return b;
}

// Length of the UTF-8 sequence that starts with b (0 for a byte that cannot start one).
int SequenceLength(uint8_t b) {
  // 0xC0 and 0xC1 could only start overlong forms, and bytes from 0xF5 on would lie beyond
  // U+10FFFF. A stray continuation byte (0x80 to 0xBF) gets 0 as well.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

bool IsByte(const InputItem& item, uint8_t b) {
  return item.kind == InputItem::kByte && item.byte == b;
}

// The mouse item of an X10 report's three bytes; nullopt for one that names nothing.
std::optional<InputItem> X10Report(uint8_t code_byte, uint8_t x_byte, uint8_t y_byte) {
  using platform::MouseReport;
  if (code_byte < 32 || x_byte < 33 || y_byte < 33) return std::nullopt;
  const int code = code_byte - 32;
  MouseReport m;
  m.x = x_byte - 33;
  m.y = y_byte - 33;
  const int button = code & 3;
  // The order of the tests matters, since the low two bits mean something else in each group. Code
  // 65 is wheel down, not a middle press; code 35 is a move with no button held, not a release.
  // The bits 4, 8 and 16 (Shift, Alt, Ctrl) are ignored.
  if (code & 64) {
    if (button > 1) return std::nullopt;
    m.kind = button == 0 ? MouseReport::kWheelUp : MouseReport::kWheelDown;
  } else if (code & 32) {
    m.kind = MouseReport::kMove;
  } else if (button == 3) {
    // The report does not say which button went up: all of them count as released.
    m.kind = MouseReport::kRelease;
  } else {
    m.kind = MouseReport::kPress;
    constexpr uint8_t kButtons[] = {platform::kTermButtonLeft, platform::kTermButtonMiddle,
                                    platform::kTermButtonRight};
    m.button = kButtons[button];
  }
  return InputItem::Mouse(m);
}

}  // namespace

std::vector<InputItem> DecodeX10Mouse(const std::vector<InputItem>& burst) {
  std::vector<InputItem> out;
  out.reserve(burst.size());
  size_t i = 0;
  while (i < burst.size()) {
    if (!(IsByte(burst[i], 0x1B) && i + 2 < burst.size() && IsByte(burst[i + 1], '[') &&
          IsByte(burst[i + 2], 'M'))) {
      out.push_back(burst[i]);
      ++i;
      continue;
    }
    size_t end = i + 3;
    uint8_t bytes[3] = {0, 0, 0};
    int n = 0;
    // Stops at an item that is not a byte, so a named key after a cut-off report is kept.
    while (n < 3 && end < burst.size() && burst[end].kind == InputItem::kByte) {
      bytes[n++] = burst[end++].byte;
    }
    if (n == 3) {
      if (std::optional<InputItem> m = X10Report(bytes[0], bytes[1], bytes[2])) out.push_back(*m);
    }
    // The bytes read are skipped even when the report was dropped; otherwise its remains would be
    // typed into the focused view.
    i = end;
  }
  return out;
}

void DecodeKeys(const InputItem* items, size_t count, std::vector<Event>* out) {
  size_t i = 0;
  while (i < count) {
    const InputItem& item = items[i];
    bool alt = false;
    const InputItem* it = &item;
    // A second escape is not taken as prefixed: ESC ESC x gives Esc and then Alt-X. An escape
    // before a mouse or resize item is the Esc key too.
    if (item.kind == InputItem::kByte && item.byte == 0x1B && i + 1 < count &&
        !(items[i + 1].kind == InputItem::kByte && items[i + 1].byte == 0x1B) &&
        (items[i + 1].kind == InputItem::kByte || items[i + 1].kind == InputItem::kKey)) {
      alt = true;
      ++i;
      it = &items[i];
    }
    if (it->kind == InputItem::kKey) {
      const uint8_t mods = static_cast<uint8_t>(it->modifiers | (alt ? platform::kModAlt : 0));
      if (const uint16_t code = NamedKeyCode(it->key, mods)) {
        out->push_back(Event::Key(code, ShiftStateOf(mods)));
      }
      ++i;
      continue;
    }
    if (it->kind != InputItem::kByte) {
      ++i;
      continue;
    }
    const uint8_t b = it->byte;
    if (b < 0x80) {
      if (const uint16_t code = ByteKeyCode(b, alt)) {
        out->push_back(Event::Key(code, alt ? kShiftAlt : 0));
      }
      ++i;
      continue;
    }
    // A multi-byte character: its continuation bytes must follow in the same burst.
    const int len = SequenceLength(b);
    std::string seq(1, static_cast<char>(b));
    size_t j = i + 1;
    // For 0xC3 followed by 'a' the loop takes nothing and j stays on the 'a', which is then
    // decoded as a key of its own.
    while (len > 0 && static_cast<int>(seq.size()) < len && j < count &&
           items[j].kind == InputItem::kByte && (items[j].byte & 0xC0) == 0x80) {
      seq.push_back(static_cast<char>(items[j].byte));
      ++j;
    }
    if (len == 0 || static_cast<int>(seq.size()) < len) {
      // Invalid: the lead byte and the continuation bytes read so far are dropped.
      i = len == 0 ? i + 1 : j;
      continue;
    }
    i = j;
    // "€", typographic quotes, dashes and "…" are typed where the plain forms were meant.
    const std::string plain = platform::MapToCodePage(seq);
    if (plain != seq) {
      for (char k : plain) out->push_back(Event::Key(static_cast<uint8_t>(k)));
      continue;
    }
    std::optional<std::string> cp437 = platform::Utf8ToCp437(seq);
    // An event carries one character, so a conversion to any other length counts as refused.
    if (!cp437 || cp437->size() != 1) {
      out->push_back(Event::Command(kCmCharacterRefused));
      continue;
    }
    const uint8_t c = static_cast<uint8_t>((*cp437)[0]);
    if (c < 0x20 || c == 0x7F) continue;  // the code page's symbols for control bytes
    out->push_back(Event::Key(c, alt ? kShiftAlt : 0));
  }
}

}  // namespace tui
