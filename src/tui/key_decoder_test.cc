/*
 * Table tests for both passes of the decoder and for the key helpers. Bytes turns a string into a
 * burst; Codes and Describe flatten the results into a list of numbers or a short text, so that a
 * whole burst is compared at once. Each row stands alone, as the decoders keep no state.
 */
#include "tui/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/keys.h"

namespace tui {
namespace {

using platform::InputItem;
using platform::TermKey;

// The view's length decides how many items result, so zero bytes survive only if the caller passes
// the length; a plain literal ends at its first zero.
std::vector<InputItem> Bytes(std::string_view s) {
  std::vector<InputItem> items;
  for (char c : s) items.push_back(InputItem::Byte(static_cast<uint8_t>(c)));
  return items;
}

// Key codes and commands share one list, which shows a refused character in its place among the
// keys. The shift state is lost here; NamedKeysWithModifiers checks it.
std::vector<uint16_t> Codes(const std::vector<InputItem>& burst) {
  std::vector<uint16_t> codes;
  for (const Event& e : DecodeKeys(burst)) {
    codes.push_back(e.what == kEvCommand ? e.message.command : e.key.code);
  }
  return codes;
}

TEST(KeyDecoder, BytesOfOneBurst) {
  // An empty want means that the burst yields no event. Some literals are split because a hex
  // escape takes in all hex digits that follow: "\x1b" joined with "1" would be one escape, not
  // two bytes.
  struct Case {
    const char* bytes;
    std::vector<uint16_t> want;
  } cases[] = {
      {"a", {0x0061}},
      {"Z", {0x005A}},
      {" ", {kKeySpace}},
      {"\r", {kKeyEnter}},
      {"\n", {kKeyCtrlEnter}},
      {"\t", {kKeyTab}},
      {"\x7f", {kKeyBackspace}},
      {"\x08", {kKeyBackspace}},
      {"\x1b", {kKeyEsc}},  // escape alone at the end of a burst
      {"\x1b\x1b", {kKeyEsc, kKeyEsc}},
      {"\x01", {0x1E01}},   // Ctrl-A
      {"\x1a", {0x2C1A}},   // Ctrl-Z as a key (when not a signal)
      {"\x1bx", {0x2D00}},  // Alt-X
      {"\x1bX", {0x2D00}},
      {"\x1bu", {0x1600}},  // Alt-U
      {"\x1b"
       "1",
       {0x7800}},  // Alt-1
      {"\x1b"
       "0",
       {0x8100}},  // Alt-0
      {"\x1b\x7f", {kKeyAltBackspace}},
      {"\xc3\xa4", {0x0084}},      // ä
      {"\xc3\x9f", {0x00E1}},      // ß
      {"\xe2\x94\x80", {0x00C4}},  // ─
      {"\xe2\x82\xac", {'E', 'U', 'R'}},  // € is not in the code page: its plain form
      {"\xe2\x80\x9e\xe2\x80\x9c", {'"', '"'}},  // „“
      {"\xe2\x80\x9a\xe2\x80\x98", {'\'', '\''}},  // ‚‘
      {"\xe2\x80\x93\xe2\x80\x94", {'-', '-'}},  // – —
      {"\xe2\x80\xa6", {'.', '.', '.'}},  // …
      {"\xe2\x9c\x93", {kCmCharacterRefused}},  // ✓ has no plain form: refused, not dropped
      {"a\xf0\x9f\x98\x80" "b", {'a', kCmCharacterRefused, 'b'}},  // an emoji
      {"\xc3", {}},                // cut short
      {"\xc3"
       "a",
       {0x0061}},  // invalid lead byte dropped, 'a' kept
      {"\xff"
       "b",
       {0x0062}},
      {"\xe2\x98\xba", {}},                   // ☺ is a control byte's symbol: dropped
      {"ab\x1bq", {0x0061, 0x0062, 0x1000}},  // typed ahead, then Alt-Q
      {"\x00", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    // A view made from the pointer alone would be empty for the zero byte, and the row would pass
    // without decoding anything. The explicit length feeds one byte, for which ByteKeyCode answers
    // 0.
    const std::string_view bytes =
        c.bytes[0] == '\0' ? std::string_view("\0", 1) : std::string_view(c.bytes);
    EXPECT_EQ(Codes(Bytes(bytes)), c.want);
  }
}

TEST(KeyDecoder, NamedKeysWithModifiers) {
  using platform::kModAlt;
  using platform::kModCtrl;
  using platform::kModShift;
  // The expected codes are mostly literal numbers rather than the names from keys.h, so a wrong
  // constant there is noticed too. F3 with kModAlt and F3 after an escape byte must give the same
  // code and shift state.
  struct Case {
    std::vector<InputItem> burst;
    uint16_t want;
    uint8_t shift;
  } cases[] = {
      {{InputItem::Key(TermKey::kF1)}, 0x3B00, 0},
      {{InputItem::Key(TermKey::kF10)}, 0x4400, 0},
      {{InputItem::Key(TermKey::kF1, kModShift)}, 0x5400, kShiftLeft},
      {{InputItem::Key(TermKey::kF6, kModShift)}, 0x5900, kShiftLeft},
      {{InputItem::Key(TermKey::kF5, kModCtrl)}, 0x6200, kShiftCtrl},
      {{InputItem::Key(TermKey::kF3, kModAlt)}, 0x6A00, kShiftAlt},
      {{InputItem::Byte(0x1B), InputItem::Key(TermKey::kF3)}, 0x6A00, kShiftAlt},
      {{InputItem::Key(TermKey::kF11)}, 0x8500, 0},
      {{InputItem::Key(TermKey::kUp)}, 0x4800, 0},
      {{InputItem::Key(TermKey::kDown)}, 0x5000, 0},
      {{InputItem::Key(TermKey::kLeft)}, 0x4B00, 0},
      {{InputItem::Key(TermKey::kRight)}, 0x4D00, 0},
      {{InputItem::Key(TermKey::kLeft, kModShift)}, 0x4B00, kShiftLeft},
      {{InputItem::Key(TermKey::kLeft, kModCtrl)}, 0x7300, kShiftCtrl},
      {{InputItem::Key(TermKey::kRight, kModCtrl)}, 0x7400, kShiftCtrl},
      {{InputItem::Key(TermKey::kHome)}, 0x4700, 0},
      {{InputItem::Key(TermKey::kEnd)}, 0x4F00, 0},
      {{InputItem::Key(TermKey::kPageUp)}, 0x4900, 0},
      {{InputItem::Key(TermKey::kPageDown)}, 0x5100, 0},
      {{InputItem::Key(TermKey::kInsert)}, 0x5200, 0},
      {{InputItem::Key(TermKey::kDelete)}, 0x5300, 0},
      {{InputItem::Key(TermKey::kInsert, kModShift)}, 0x0500, kShiftLeft},
      {{InputItem::Key(TermKey::kDelete, kModShift)}, 0x0700, kShiftLeft},
      {{InputItem::Key(TermKey::kBackTab)}, 0x0F00, 0},
      {{InputItem::Key(TermKey::kBackspace)}, 0x0E08, 0},
      {{InputItem::Key(TermKey::kEnter)}, 0x1C0D, 0},
  };
  for (const Case& c : cases) {
    const std::vector<Event> events = DecodeKeys(c.burst);
    // Fatal, because the lines below read events[0], which an empty result does not have.
    ASSERT_EQ(events.size(), 1u) << std::hex << c.want;
    EXPECT_EQ(events[0].key.code, c.want) << std::hex << c.want;
    EXPECT_EQ(events[0].key.shift, c.shift) << std::hex << c.want;
    EXPECT_EQ(events[0].what, kEvKeyDown);
  }
}

// The items of a burst in short: a byte as itself, a mouse item as "<kind button x,y>".
std::string Describe(const std::vector<InputItem>& items) {
  // Indexed by MouseReport's kind, so the words must keep the order of that enumeration.
  static const char* const kKinds[] = {"press", "release", "move", "up", "down"};
  std::string text;
  for (const InputItem& i : items) {
    if (i.kind == InputItem::kByte) {
      if (i.byte == 0x1B) {
        text.append("^[");
      } else {
        text.push_back(static_cast<char>(i.byte));
      }
    } else if (i.kind == InputItem::kMouse) {
      text.append("<").append(kKinds[i.mouse.kind]).append(" ");
      text.append(std::to_string(i.mouse.button)).append(" ");
      text.append(std::to_string(i.mouse.x)).append(",").append(std::to_string(i.mouse.y));
      text.append(">");
    } else {
      // Named keys, resize items and other kinds all look alike here, so their content needs a
      // check of its own.
      text += "?";
    }
  }
  return text;
}

TEST(X10Mouse, ReportsBecomeMouseItems) {
  // In the left click the space is 32, so code 0 is the left button; '*' is 42 and 42 - 33 = 9,
  // '$' is 36 and gives 3. '#' is code 3, the release. '<' is code 28 = 4 + 8 + 16, modifiers
  // alone, so it is still a left press. '@' is code 32, the motion bit.
  struct Case {
    const char* what;
    // A std::string, unlike in the key table, so that a row can hold a zero byte by giving its
    // length. The highest byte, 255, stands for column 255 - 33 = 222.
    std::string bytes;
    const char* want;
  } const kCases[] = {
      // A click on column 10, row 4 as the terminal counts them (9,3 from 0): the press, then the
      // release that names no button.
      {"left click", "\x1b[M *$\x1b[M#*$", "<press 1 9,3><release 0 9,3>"},
      {"middle and right", "\x1b[M!!!\x1b[M\"~~", "<press 4 0,0><press 2 93,93>"},
      {"shift, alt and ctrl are ignored", "\x1b[M<*$", "<press 1 9,3>"},
      {"a drag", "\x1b[M@+$", "<move 0 10,3>"},
      {"the wheel", "\x1b[M`!!\x1b[Ma!!", "<up 0 0,0><down 0 0,0>"},
      {"keys around a report", "a\x1b[M *$b", "a<press 1 9,3>b"},
      {"the last column of the report mode", std::string("\x1b[M \xff\xff", 6),
       "<press 1 222,222>"},
      {"cut off by the end of the burst", "x\x1b[M *", "x"},
      {"a column before the first", std::string("\x1b[M \x00$", 6), ""},
      {"Esc [ alone stays keys", "\x1b[A", "^[[A"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Describe(DecodeX10Mouse(Bytes(c.bytes))), c.want) << c.what;
  }
  // Named keys and mouse items of the terminal pass unchanged.
  const std::vector<InputItem> other = {InputItem::Key(TermKey::kF1), InputItem::Resize()};
  // Compares only the number of items, not their content.
  EXPECT_EQ(DecodeX10Mouse(other).size(), 2u);
}

TEST(Keys, AltCodesAndHotKeys) {
  // Letters of either case give the same code, and '-' has none; ByteKeyCode relies on that 0 to
  // fall back to the plain byte.
  EXPECT_EQ(AltKey('x'), 0x2D00);
  EXPECT_EQ(AltKey('I'), 0x1700);
  EXPECT_EQ(AltKey('Z'), 0x2C00);
  EXPECT_EQ(AltKey('-'), 0);
  // AltChar undoes AltKey and answers in upper case. It needs a low byte of zero, which is why
  // 0x2D78 below yields 0.
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(AltChar(AltKey(c)), c);
  for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(AltChar(AltKey(c)), c);
  EXPECT_EQ(AltChar(0x2D78), 0);  // a typed 'x' with a scan code is no Alt key
  EXPECT_EQ(HotKeyChar("K~u~ndendaten"), 'U');
  EXPECT_EQ(HotKeyChar("~\x84~ndern"), 0x8E);  // ä is matched as Ä
  EXPECT_EQ(HotKeyChar("ohne"), 0);
  // The tildes do not count, but the trailing spaces do: 10 characters up to the colon and 2
  // spaces.
  EXPECT_EQ(CStrLen("~M~ahnungen:  "), 12);
}

}  // namespace
}  // namespace tui
