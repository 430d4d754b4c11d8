// The memo: editing across lines, the fixed capacity, scrolling and the length-prefixed data.
#include "tui/memo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "testing/dialog_fixture.h"
#include "tui/label.h"

namespace tui {
namespace {

using fwtest::FakeTerminal;
using platform::TermKey;

// Matches the data of a memo with capacity 16: the length, then the buffer. The dialog's record is
// the memo's alone, as the label adds no bytes.
struct Record {
  uint16_t length;
  char text[16];
};

// The dialog owns the memo; memo_ may be used only while that dialog lives, which is why tests
// that run it look at the memo from inside Then.
class MemoTest : public DialogFixture {
 public:
  std::unique_ptr<Dialog> MemoDialog(int capacity) {
    auto d = MakeDialog(40, 10);
    // Ten columns by three rows; the scrolling test counts on this size. The memo goes in before
    // the label, which is given its pointer.
    memo_ = d->Insert(std::make_unique<Memo>(Rect(2, 2, 12, 5), nullptr, nullptr, capacity));
    d->Insert(std::make_unique<Label>(Rect(2, 1, 12, 2), "~M~uster:", memo_));
    return d;
  }
  Memo* memo_ = nullptr;
};

TEST_F(MemoTest, EditingAcrossLines) {
  struct Case {
    const char* name;
    const char* start;
    std::function<void(FakeTerminal&)> keys;
    const char* want;
  } cases[] = {
      {"typing and Enter", "",
       [](FakeTerminal& t) {
         t.Type("ab");
         t.Enter();
         t.Type("c");
       },
       "ab\r\nc"},
      {"backspace at a line's start joins the lines", "ab\r\ncd",
       [](FakeTerminal& t) {
         t.Key(TermKey::kDown);
         t.Key(TermKey::kBackspace);
       },
       "abcd"},
      {"delete at a line's end joins too", "ab\r\ncd",
       [](FakeTerminal& t) {
         t.Key(TermKey::kEnd);
         t.Key(TermKey::kDelete);
       },
       "abcd"},
      {"up and down keep the column", "abcd\r\nx\r\nefgh",
       [](FakeTerminal& t) {
         t.Key(TermKey::kRight);
         t.Key(TermKey::kRight);
         t.Key(TermKey::kRight);
         t.Key(TermKey::kDown);
         // The wanted column 3 survives the one-letter line, where the cursor stands in column 1,
         // so the "!" lands behind "efg".
         t.Key(TermKey::kDown);
         t.Type("!");
       },
       "abcd\r\nx\r\nefg!h"},
      {"ctrl-y removes the line", "ab\r\ncd\r\nef",
       [](FakeTerminal& t) {
         t.Key(TermKey::kDown);
         // 0x19 is the control code of Ctrl-Y, Y being the 25th letter.
         t.Bytes("\x19");
       },
       "ab\r\nef"},
      {"ctrl-end, then overwrite", "ab\r\ncd",
       [](FakeTerminal& t) {
         t.Key(TermKey::kEnd, platform::kModCtrl);
         t.Key(TermKey::kLeft);
         t.Key(TermKey::kInsert);
         t.Type("X");
       },
       "ab\r\ncX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = MemoDialog(16);
    Record rec{};
    rec.length = static_cast<uint16_t>(std::strlen(c.start));
    // Each start text, and each result, must fit the 16 bytes; the longest result here has 14.
    std::memcpy(rec.text, c.start, rec.length);
    c.keys(term_);
    // OK is posted behind the queued keys, and closing with it writes the memo's text back into
    // rec.
    term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
    ASSERT_EQ(app_.ExecuteDialog(std::move(d), &rec), kCmOK);
    EXPECT_EQ(std::string(rec.text, rec.length), c.want);
    // Nothing stays behind the text.
    for (size_t i = rec.length; i < sizeof rec.text; ++i) EXPECT_EQ(rec.text[i], 0);
  }
}

TEST_F(MemoTest, FullBufferRefusesWithABeep) {
  auto d = MemoDialog(4);
  struct {
    uint16_t length;
    char text[4];
  } rec{3, {'a', 'b', 'c', 0}};
  term_.Key(TermKey::kEnd);
  // The "d" fills the fourth byte and the "e" is refused; with the Enter after it that makes two
  // beeps.
  term_.Type("de");
  term_.Enter();  // a line break needs two bytes
  term_.Then([&] {
    EXPECT_EQ(memo_->text(), "abcd");
    EXPECT_EQ(term_.beeps(), 2);
    app_.PutEvent(Event::Command(kCmOK));
  });
  ASSERT_EQ(app_.ExecuteDialog(std::move(d), &rec), kCmOK);
  EXPECT_EQ(rec.length, 4);
}

TEST_F(MemoTest, DrawsLinesAndScrollsToTheCursor) {
  auto d = MemoDialog(200);
  // The length 11 is written low byte first and counts both breaks: 4 + 2 + 4 + 1. The final LF
  // gives the empty third row checked below.
  d->SetData(
      "\x0b\x00"
      "eins\r\nzwei\n"
      "\x00\x00");
  term_.Then([&] {
    EXPECT_EQ(Row(2, 2, 10), "eins      ");
    EXPECT_EQ(Row(2, 3, 10), "zwei      ");
    EXPECT_EQ(Row(2, 4, 10), "          ");
    EXPECT_EQ(Attr(2, 2), 0x30);
  });
  term_.Key(TermKey::kEnd, platform::kModCtrl);
  term_.Enter();
  term_.Enter();
  term_.Type("0123456789abc");
  term_.Then([&] {
    EXPECT_EQ(memo_->CursorPosition(), (Point{13, 4}));
    EXPECT_EQ(Row(2, 4, 10), "456789abc ");  // scrolled right and down
    EXPECT_EQ(term_.cursor().x, left_ + 2 + 9);
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

TEST_F(MemoTest, LengthBeyondTheCapacityIsCut) {
  auto d = MemoDialog(3);
  struct {
    uint16_t length;
    char text[4];
  } rec{400, {'a', 'b', 'c', 'd'}};
  // The record holds fewer bytes than its length claims, so the memo must read no more than its
  // capacity of 3.
  d->SetData(&rec);
  EXPECT_EQ(memo_->text(), "abc");
  EXPECT_EQ(d->DataSize(), 2u + 3u);
}

}  // namespace
}  // namespace tui
