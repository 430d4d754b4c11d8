// Labels, static texts and parameter texts.
#include "tui/label.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testing/dialog_fixture.h"
#include "tui/input_line.h"
#include "tui/static_text.h"

namespace tui {
namespace {

class LabelTest : public DialogFixture {
 protected:
  // Each line goes in before its label, because the label's constructor needs the pointer Insert
  // returns. The dialog owns the views, so first_ and second_ may be used only while it lives,
  // which includes the steps queued for ExecuteDialog.
  std::unique_ptr<Dialog> TwoLabelledLines() {
    auto d = MakeDialog(40, 8);
    first_ = d->Insert(std::make_unique<InputLine>(Rect(13, 2, 30, 3), 10));
    d->Insert(std::make_unique<Label>(Rect(2, 2, 12, 3), "~N~ame:", first_));
    second_ = d->Insert(std::make_unique<InputLine>(Rect(13, 4, 30, 5), 10));
    d->Insert(std::make_unique<Label>(Rect(2, 4, 12, 5), "~O~rt:", second_));
    return d;
  }
  InputLine* first_ = nullptr;
  InputLine* second_ = nullptr;
};

// The steps are queued first and play while ExecuteDialog runs. The text starts one column inside
// the label at column 2, so the N stands in column 3 and column 4 shows the ordinary text colour.
TEST_F(LabelTest, HighlightsWhileItsControlHasTheFocus) {
  auto d = TwoLabelledLines();
  term_.Then([&] {
    EXPECT_EQ(Row(2, 2, 10), " Name:    ");
    EXPECT_EQ(Attr(3, 2), 0x7E);  // the hot letter
    EXPECT_EQ(Attr(4, 2), 0x7F);  // highlighted
    EXPECT_EQ(Attr(4, 4), 0x70);  // normal
  });
  term_.Tab();
  term_.Then([&] {
    EXPECT_EQ(Attr(4, 2), 0x70);
    EXPECT_EQ(Attr(4, 4), 0x7F);
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

TEST_F(LabelTest, HotKeyAndClickFocusTheLinkedControl) {
  auto d = TwoLabelledLines();
  term_.Alt('o');
  term_.Then([&] { EXPECT_TRUE(second_->GetState(kSfFocused)); });
  ClickAt(4, 2);
  term_.Then([&] { EXPECT_TRUE(first_->GetState(kSfFocused)); });
  // The plain letter goes into the line, not to the label.
  term_.Type("o");
  term_.Then([&] {
    EXPECT_TRUE(first_->GetState(kSfFocused));
    EXPECT_EQ(first_->text(), "o");
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

// At width 9 "eins zwei" just fits, at 8 it must break; a word longer than the line is cut into
// pieces. A carriage return with a line feed makes one break, and a break at the end or an empty
// text still yields an empty line.
TEST(LayoutText, BreaksCentresAndWraps) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> want;
    std::vector<bool> centred;
  } cases[] = {
      {"\x03Ihre Eingabe ist kein\r\x03gueltiges Datum !",
       30,
       {"Ihre Eingabe ist kein", "gueltiges Datum !"},
       {true, true}},
      {"eins zwei drei", 9, {"eins zwei", "drei"}, {false, false}},
      {"eins zwei drei", 8, {"eins", "zwei", "drei"}, {false, false, false}},
      {"abcdefghijk", 4, {"abcd", "efgh", "ijk"}, {false, false, false}},
      {"a\r\nb\rc", 10, {"a", "b", "c"}, {false, false, false}},
      {"", 10, {""}, {false}},
      {"x\r", 10, {"x", ""}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<TextLine> lines = LayoutText(c.text, c.width);
    // The loop below indexes both expectation vectors by the number of lines laid out, so a
    // differing size must stop the test here.
    ASSERT_EQ(lines.size(), c.want.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, c.want[i]);
      EXPECT_EQ(lines[i].centred, c.centred[i]);
    }
  }
}

TEST_F(LabelTest, StaticAndParameterTexts) {
  uint8_t buffer[256] = {};
  // The first byte holds the length and the characters follow without a terminator, hence 3 here
  // and 4 for the longer text later.
  buffer[0] = 3;
  std::memcpy(buffer + 1, "1/7", 3);
  struct Record {
    const void* pos;
    const void* none;
  } rec{buffer, nullptr};
  auto d = MakeDialog(40, 8);
  d->Insert(std::make_unique<StaticText>(Rect(2, 1, 22, 3), "\x03Mitte\rlinks"));
  d->Insert(std::make_unique<ParamText>(Rect(2, 4, 22, 5), "Pos=%s (100%%)"));
  auto* none = d->Insert(std::make_unique<ParamText>(Rect(2, 5, 22, 6), "[%s]"));
  term_.Then([&] {
    // Five letters in 20 columns leave 15 free: 7 go to the left and 8 to the right.
    EXPECT_EQ(Row(2, 1, 20), "       Mitte        ");
    EXPECT_EQ(Row(2, 2, 20), "links               ");
    EXPECT_EQ(Row(2, 4, 20), "Pos=1/7 (100%)      ");
    // A null pointer in the record prints as an empty text between the brackets.
    EXPECT_EQ(Row(2, 5, 20), "[]                  ");
    EXPECT_EQ(Attr(2, 4), 0x70);
    // The buffer is read at every drawing: the dialog shows what it holds now.
    buffer[0] = 4;
    std::memcpy(buffer + 1, "2/7!", 4);
    none->DrawView();
  });
  term_.Then([&] { EXPECT_EQ(Row(2, 4, 20), "Pos=2/7! (100%)     "); });
  term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
  // The two members start out swapped against what is expected, so the checks can pass only with
  // the values copied from rec after the dialog has closed.
  Record back{nullptr, buffer};
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), &rec), kCmOK);
  back = rec;
  EXPECT_EQ(back.pos, buffer);
  EXPECT_EQ(back.none, nullptr);
}

}  // namespace
}  // namespace tui
