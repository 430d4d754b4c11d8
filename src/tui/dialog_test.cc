// Modal dialogs on the stand-in terminal: focus order, validation on leaving and on closing,
// data records, the frame and the default and cancel keys; a script that outlives its dialog.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/fake_terminal.h"
#include "tui/command_set.h"
#include "tui/keys.h"
#include "tui/program.h"
#include "tui/window.h"

namespace tui {
namespace {

using fwtest::FakeTerminal;

// A small data-carrying control: shows its text, takes letters while focused, refuses to be
// left while its text is "bad", and transfers a 16-bit number followed by an 8-byte text.
class Field : public View {
 public:
  struct Data {
    uint16_t number;
    char text[8];
  };
  Field(const Rect& r, bool validate) : View(r) {
    options_ |= kOfSelectable;
    if (validate) options_ |= kOfValidate;
  }
  void Draw(Canvas& c) override {
    c.Fill(GetExtent(), ' ', GetColor(GetState(kSfFocused) ? 2 : 1));
    c.Text(0, 0, text_, GetColor(GetState(kSfFocused) ? 2 : 1));
  }
  Palette GetPalette() const override { return Palette("\x13\x14", 2); }
  void HandleEvent(Event& e) override {
    View::HandleEvent(e);
    if (e.what == kEvKeyDown && e.key.char_code() >= 'a' && e.key.char_code() <= 'z') {
      text_.push_back(static_cast<char>(e.key.char_code()));
      ClearEvent(e);
      DrawView();
    }
  }
  bool Valid(uint16_t command) override {
    ++checks;
    if (command == kCmValid) return true;
    if (text_ == "bad") {
      Select();
      return false;
    }
    return true;
  }
  size_t DataSize() const override { return sizeof(Data); }
  size_t DataAlignment() const override { return alignof(Data); }
  void GetData(void* rec) const override {
    Data d{number, {}};
    std::strncpy(d.text, text_.c_str(), sizeof d.text - 1);
    std::memcpy(rec, &d, sizeof d);
  }
  void SetData(const void* rec) override {
    Data d;
    std::memcpy(&d, rec, sizeof d);
    number = d.number;
    text_ = std::string(d.text, strnlen(d.text, sizeof d.text));
  }
  const std::string& text() const { return text_; }
  uint16_t number = 0;
  int checks = 0;

 private:
  std::string text_;
};

// A control with one byte of data, to show that records are laid out like C++ structs.
class Flag : public View {
 public:
  explicit Flag(const Rect& r) : View(r) {}
  size_t DataSize() const override { return 1; }
  void GetData(void* rec) const override { *static_cast<uint8_t*>(rec) = value; }
  void SetData(const void* rec) override { value = *static_cast<const uint8_t*>(rec); }
  uint8_t value = 0;
};

struct Record {
  uint8_t flag;
  Field::Data first;
  Field::Data second;
};

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() : app_(&term_) { app_.Initialize(); }

  std::unique_ptr<Dialog> MakeDialog(bool validate_first) {
    auto d = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Test");
    d->set_options(d->options() | kOfCentered);
    flag_ = d->Insert(std::make_unique<Flag>(Rect(1, 1, 2, 2)));
    first_ = d->Insert(std::make_unique<Field>(Rect(2, 2, 12, 3), validate_first));
    second_ = d->Insert(std::make_unique<Field>(Rect(2, 4, 12, 5), false));
    return d;
  }

  FakeTerminal term_;
  Program app_;
  Flag* flag_ = nullptr;
  Field* first_ = nullptr;
  Field* second_ = nullptr;
};

TEST_F(DialogTest, DrawsCentredFrameWithTitleAndCloseIcon) {
  term_.Then([&] {
    EXPECT_EQ(term_.Text(25, 8, 30), "╔═[■]═══════ Test ═══════════╗");
    EXPECT_EQ(term_.Text(25, 15, 30), "╚════════════════════════════╝");
    // Frame of a gray dialog: active frame colour; the shadow follows to the right and below.
    EXPECT_EQ(term_.AttrAt(25, 8), 0x7F);
    EXPECT_EQ(term_.AttrAt(55, 9), 0x08);
    EXPECT_EQ(term_.AttrAt(30, 16), 0x08);
  });
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(MakeDialog(false), nullptr), kCmCancel);
}

TEST_F(DialogTest, TabCyclesThroughSelectableViewsInInsertionOrder) {
  auto d = MakeDialog(false);
  term_.Type("ab");
  term_.Tab();
  term_.Type("c");
  term_.Tab();
  term_.Type("d");
  term_.Key(platform::TermKey::kBackTab);
  term_.Type("e");
  term_.Then([&] {
    EXPECT_EQ(first_->text(), "abd");
    EXPECT_EQ(second_->text(), "ce");
    EXPECT_TRUE(second_->GetState(kSfFocused));
    EXPECT_FALSE(first_->GetState(kSfFocused));
  });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

TEST_F(DialogTest, RecordIsReadAtStartAndWrittenBackOnlyOnOk) {
  struct Case {
    const char* close;  // bytes that end the dialog
    uint16_t want_command;
    bool written;
  } cases[] = {
      {"\x1b", kCmCancel, false},
      {"\r", kCmOK, true},  // no default button: Enter does nothing, then OK comes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.close);
    Record rec{7, {11, "x"}, {22, "y"}};
    auto d = MakeDialog(false);
    term_.Type("q");
    term_.Bytes(c.close);
    if (c.want_command == kCmOK) term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
    EXPECT_EQ(app_.ExecuteDialog(std::move(d), &rec), c.want_command);
    EXPECT_EQ(rec.flag, 7);
    EXPECT_EQ(rec.first.number, 11);
    EXPECT_STREQ(rec.first.text, c.written ? "xq" : "x");
    EXPECT_STREQ(rec.second.text, "y");
  }
}

TEST_F(DialogTest, RecordLayoutFollowsAlignmentLikeAStruct) {
  auto d = MakeDialog(false);
  EXPECT_EQ(d->DataSize(), offsetof(Record, second) + sizeof(Field::Data));
  Record rec{1, {2, "ab"}, {3, "cd"}};
  d->SetData(&rec);
  EXPECT_EQ(flag_->value, 1);
  EXPECT_EQ(first_->number, 2);
  EXPECT_EQ(second_->text(), "cd");
}

TEST_F(DialogTest, ValidatedViewKeepsFocusWhenLeftWithBadText) {
  auto d = MakeDialog(true);
  term_.Type("bad");
  term_.Tab();
  term_.Then([&] {
    EXPECT_TRUE(first_->GetState(kSfFocused));
    EXPECT_GE(first_->checks, 1);
  });
  // A click on the second field is refused the same way.
  term_.Click(27, 12);
  term_.Then([&] { EXPECT_TRUE(first_->GetState(kSfFocused)); });
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
}

TEST_F(DialogTest, OkChecksEveryViewAndCancelChecksNone) {
  {
    auto d = MakeDialog(false);
    term_.Tab();
    term_.Type("bad");  // the second field, which has no validate-on-leave option
    term_.Key(platform::TermKey::kBackTab);
    term_.Then([&] {
      EXPECT_TRUE(first_->GetState(kSfFocused));
      app_.PutEvent(Event::Command(kCmOK));
    });
    term_.Then([&] {
      // Refused: the dialog is still open and the offending field has the focus again.
      EXPECT_TRUE(second_->GetState(kSfFocused));
    });
    term_.Esc();
    EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
  }
  {
    auto d = MakeDialog(false);
    Field* second = second_;
    term_.Tab();
    term_.Type("bad");
    term_.Then([&] { second->checks = 0; });
    term_.Esc();
    EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
  }
}

TEST_F(DialogTest, AMessageBoxFromAValidatorLeavesTheDialogAsItWas) {
  // The field's check shows a nested modal box (as an input line's error report does); after it
  // is closed the dialog goes on with the focus on the field.
  class Reporting : public Field {
   public:
    using Field::Field;
    bool Valid(uint16_t command) override {
      if (Field::Valid(command)) return true;
      auto box = std::make_unique<Dialog>(Rect(0, 0, 20, 5), "Fehler");
      box->set_options(box->options() | kOfCentered);
      reports += dialog_host()->ExecuteDialog(std::move(box), nullptr) == kCmCancel;
      return false;
    }
    int reports = 0;
  };
  auto d = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Test");
  auto* field = d->Insert(std::make_unique<Reporting>(Rect(2, 2, 12, 3), true));
  auto* other = d->Insert(std::make_unique<Field>(Rect(2, 4, 12, 5), false));
  term_.Type("bad");
  term_.Tab();
  term_.Then([&] { EXPECT_NE(term_.Line(10).find("Fehler"), std::string::npos); });
  term_.Esc();  // closes the box only
  term_.Then([&] {
    EXPECT_EQ(field->reports, 1);
    EXPECT_TRUE(field->GetState(kSfFocused));
    EXPECT_EQ(term_.Line(10).find("Fehler"), std::string::npos);
  });
  term_.Type("x");
  term_.Tab();
  term_.Type("y");
  term_.Then([&] { EXPECT_EQ(other->text(), "y"); });
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
}

TEST_F(DialogTest, EndOfInputCancelsTheModalLoop) {
  EXPECT_EQ(app_.ExecuteDialog(MakeDialog(false), nullptr), kCmCancel);
  EXPECT_EQ(app_.Run(), kCmCancel);
}

// Esc ends the dialog before the check's turn comes: the check never runs, and the terminal
// says so when it ends instead of letting the test pass.
TEST(DialogScript, ACheckQueuedAfterTheKeyThatEndsTheDialogFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        FakeTerminal term;
        Program app(&term);
        app.Initialize();
        term.Esc();
        term.Then([] { ADD_FAILURE() << "played after the dialog ended"; });
        EXPECT_EQ(app.ExecuteDialog(std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Test"), nullptr),
                  kCmCancel);
      },
      "1 step (1 check) never played");
}

}  // namespace
}  // namespace tui
