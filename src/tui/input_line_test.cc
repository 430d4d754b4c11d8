// The input line in a dialog: editing keys, selection, scrolling, data and the validator.
#include "tui/input_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/cp437.h"
#include "testing/dialog_fixture.h"
#include "testing/scripted_dialog_host.h"
#include "tui/button.h"
#include "tui/message_box.h"

namespace tui {
namespace {

using fwtest::FakeTerminal;
using platform::TermKey;

// Refuses the text "bad" and counts its error reports; with show_box the report is a real
// message box.
class RefuseBad : public Validator {
 public:
  RefuseBad(int* errors, bool show_box) : errors_(errors), show_box_(show_box) {}
  bool IsValid(std::string_view text) override { return text != "bad"; }
  void Error(DialogHost& host) override {
    ++*errors_;
    if (show_box_) MessageBox(host, "\x03Ungueltig", kMfError | kMfOKButton);
  }

 private:
  int* errors_;
  bool show_box_;
};

// The data of TwoLines in the order of insertion: for each line a length byte and 10 bytes of
// text. Byte arrays leave no padding, so the struct has exactly the 22 bytes the dialog transfers.
struct Record {
  uint8_t first[11];
  uint8_t second[11];
};

class InputLineTest : public DialogFixture {
 protected:
  std::unique_ptr<Dialog> TwoLines(std::unique_ptr<Validator> v, bool validate_on_leave) {
    auto d = MakeDialog(40, 8);
    first_ = d->Insert(std::make_unique<InputLine>(Rect(2, 2, 14, 3), 10, std::move(v)));
    // Adds the flag to the options the constructor set; replacing them would drop kOfSelectable
    // and the line could not take the focus.
    if (validate_on_leave) first_->set_options(first_->options() | kOfValidate);
    second_ = d->Insert(std::make_unique<InputLine>(Rect(2, 4, 14, 3 + 2), 10));
    return d;
  }
  InputLine* first_ = nullptr;
  InputLine* second_ = nullptr;
};

TEST_F(InputLineTest, EditingKeys) {
  struct Case {
    const char* name;
    const char* start;
    std::function<void(FakeTerminal&)> keys;
    const char* want;
    int want_cursor;
  } cases[] = {
      {"typing", "", [](FakeTerminal& t) { t.Type("abc"); }, "abc", 3},
      {"typing replaces the text selected on entry", "Hallo", [](FakeTerminal& t) { t.Type("x"); },
       "x", 1},
      {"left drops the selection, backspace", "Hallo",
       [](FakeTerminal& t) {
         // On entry the whole text is selected with the cursor at 5. Left drops the selection and
         // goes to 4, so Backspace removes one "l" at index 3 instead of the whole text.
         t.Key(TermKey::kLeft);
         t.Key(TermKey::kBackspace);
       },
       "Halo", 3},
      {"home and delete", "Hallo",
       [](FakeTerminal& t) {
         t.Key(TermKey::kHome);
         t.Key(TermKey::kDelete);
       },
       "allo", 0},
      {"insert switches to overwriting", "Hallo",
       [](FakeTerminal& t) {
         // Home also drops the selection made on entry; with it in place the "J" would replace all
         // of "Hallo".
         t.Key(TermKey::kHome);
         t.Key(TermKey::kInsert);
         t.Type("J");
       },
       "Jallo", 1},
      {"the maximum length stops typing", "", [](FakeTerminal& t) { t.Type("abcdefghijklmn"); },
       "abcdefghij", 10},
      {"shift-home selects back to the start", "Hallo",
       [](FakeTerminal& t) {
         // End and two Lefts put the cursor at 3. Shift+Home then selects [0, 3), "Hal", and the
         // "X" takes its place in front of "lo".
         t.Key(TermKey::kEnd);
         t.Key(TermKey::kLeft);
         t.Key(TermKey::kLeft);
         t.Key(TermKey::kHome, platform::kModShift);
         t.Type("X");
       },
       "Xlo", 1},
      {"ctrl-left goes to the start of the word", "ab cd",
       [](FakeTerminal& t) {
         t.Key(TermKey::kEnd);
         t.Key(TermKey::kLeft, platform::kModCtrl);
         t.Type("X");
       },
       "ab Xcd", 4},
      {"ctrl-y empties the line", "Hallo", [](FakeTerminal& t) { t.Bytes("\x19"); }, "", 0},
      {"umlauts arrive as CP437", "", [](FakeTerminal& t) { t.Type("Ä"); }, "\x8e", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = TwoLines(nullptr, false);
    Record rec{};
    // The start text goes in through the record, as a length byte and the characters, because
    // ExecuteDialog loads the record into the lines. It may have at most 10 characters.
    rec.first[0] = static_cast<uint8_t>(std::strlen(c.start));
    std::memcpy(rec.first + 1, c.start, rec.first[0]);
    InputLine* line = first_;
    c.keys(term_);
    term_.Then([&] {
      EXPECT_EQ(line->text(), c.want);
      EXPECT_EQ(line->cursor_pos(), c.want_cursor);
    });
    term_.Esc();
    app_.ExecuteDialog(std::move(d), &rec);
  }
}

TEST_F(InputLineTest, LongTextScrollsWithArrowsAtTheEnds) {
  auto d = TwoLines(nullptr, false);
  first_->SetText("abcdefghij");  // 10 characters in a line showing 10 (12 columns)
  // Eight columns less the two for the arrows show 6 of the 20 characters.
  auto* narrow = d->Insert(std::make_unique<InputLine>(Rect(16, 2, 24, 3), 20));
  narrow->SetText("0123456789ABCDEFGHIJ");
  term_.Then([&] {
    // Not focused: shown from the start with the arrow that says more follows.
    EXPECT_EQ(Row(16, 2, 8), " 012345►");
    EXPECT_EQ(Row(2, 2, 12), " abcdefghij ");
  });
  ClickAt(18, 2);  // focuses the narrow line; the click puts the cursor
  term_.Key(TermKey::kEnd);
  term_.Then([&] {
    // With the cursor at 20 and 6 characters shown the text starts at position 14, the "E".
    // Nothing follows the "J", so the last column has no arrow and takes the cursor.
    EXPECT_EQ(Row(16, 2, 8), "◄EFGHIJ ");
    EXPECT_EQ(narrow->cursor_pos(), 20);
    EXPECT_EQ(term_.cursor().x, left_ + 16 + 7);
    // The arrows have their own colour.
    EXPECT_EQ(Attr(16, 2), 0x1A);
  });
  term_.Key(TermKey::kHome);
  term_.Then([&] { EXPECT_EQ(Row(16, 2, 8), " 012345►"); });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), nullptr);
}

TEST_F(InputLineTest, SelectionIsDrawnInItsOwnColour) {
  auto d = TwoLines(nullptr, false);
  Record rec{};
  // The literal is split because a, b and c are hex digits and would otherwise be read as part of
  // the \x escape. The 4 bytes are the length and the text.
  std::memcpy(rec.first,
              "\x03"
              "abc",
              4);
  term_.Then([&] {
    EXPECT_EQ(Row(2, 2, 6), " abc  ");
    // Column 3 is the first character, as the line starts at 2 and keeps its first column free;
    // column 6 is the first cell after "abc" and stays in the line's own colour.
    EXPECT_EQ(Attr(3, 2), 0x2F);  // selected on entry
    EXPECT_EQ(Attr(6, 2), 0x1F);
  });
  // The cursor is at the end already, but a move without Shift still drops the selection.
  term_.Key(TermKey::kEnd);
  term_.Then([&] { EXPECT_EQ(Attr(3, 2), 0x1F); });
  term_.Esc();
  app_.ExecuteDialog(std::move(d), &rec);
}

TEST_F(InputLineTest, DataIsACountedStringWithZerosAfterTheText) {
  auto d = TwoLines(nullptr, false);
  Record rec;
  // The filler makes bytes that GetData leaves unwritten differ from the zeros expected below.
  std::memset(&rec, 0xAA, sizeof rec);
  rec.first[0] = 200;  // a length beyond the capacity is cut to it
  std::memcpy(rec.first + 1, "0123456789", 10);
  rec.second[0] = 2;
  std::memcpy(rec.second + 1, "xy", 2);
  EXPECT_EQ(d->DataSize(), sizeof rec);
  d->SetData(&rec);
  EXPECT_EQ(first_->text(), "0123456789");
  EXPECT_EQ(second_->text(), "xy");
  // Shorter than "xy", so a "y" left over in the record would show up in the comparison.
  second_->SetText("z");
  d->GetData(&rec);
  const uint8_t want_second[11] = {1, 'z', 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(rec.second, want_second, sizeof want_second), 0);
  EXPECT_EQ(rec.first[0], 10);
}

TEST_F(InputLineTest, RefusedTextKeepsTheFocusWhenLeft) {
  int errors = 0;
  auto d = TwoLines(std::make_unique<RefuseBad>(&errors, false), true);
  term_.Type("bad");
  term_.Tab();
  term_.Then([&] {
    EXPECT_TRUE(first_->GetState(kSfFocused));
    EXPECT_EQ(errors, 1);
  });
  // Whatever is deleted, the text is no longer "bad", so the next Tab may leave the line and the
  // error count stays at 1.
  term_.Key(TermKey::kBackspace);
  term_.Tab();
  term_.Then([&] {
    EXPECT_TRUE(second_->GetState(kSfFocused));
    EXPECT_EQ(errors, 1);
  });
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
}

TEST_F(InputLineTest, ClosingWithOkChecksEveryLineAndTheRefusedOneRegainsTheFocus) {
  int errors = 0;
  // No validate-on-leave option: the line may be left, but OK asks it.
  auto d = TwoLines(std::make_unique<RefuseBad>(&errors, true), false);
  term_.Type("bad");
  term_.Tab();
  term_.Then([&] {
    EXPECT_TRUE(second_->GetState(kSfFocused));
    app_.PutEvent(Event::Command(kCmOK));
  });
  term_.Then([&] {
    // The error box stands over the dialog.
    EXPECT_EQ(errors, 1);
    bool found = false;
    // Searches the whole screen for the title, so the test does not depend on where the box is
    // placed.
    for (const std::string& l : term_.Lines()) found |= l.find(" Fehler ") != std::string::npos;
    EXPECT_TRUE(found);
  });
  term_.Enter();  // closes the box
  term_.Then([&] {
    EXPECT_TRUE(first_->GetState(kSfFocused));
    EXPECT_FALSE(second_->GetState(kSfFocused));
  });
  // Getting the focus back selected "bad", so the typed text replaces it and the second OK passes
  // without another error.
  term_.Type("ok");  // replaces the selected text
  term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
  Record rec{};
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), &rec), kCmOK);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(rec.first[0], 2);
}

// A box over the dialog (help, a message) takes the focus away and gives it back: the line keeps
// its text, cursor and selection, so Backspace deletes one character, not the whole text. Tab back
// into a line, the user's own move, still selects all of it.
TEST_F(InputLineTest, FocusComingBackKeepsCursorAndSelection) {
  auto d = TwoLines(nullptr, false);
  term_.Type("abcdef");
  term_.Key(TermKey::kLeft);
  term_.Key(TermKey::kLeft, platform::kModShift);
  term_.Then([&] {
    EXPECT_EQ(first_->cursor_pos(), 4);
    MessageBox(app_, "\x03Hinweis", kMfInformation | kMfOKButton);
  });
  term_.Enter();  // closes the box
  term_.Then([&] {
    EXPECT_TRUE(first_->GetState(kSfFocused));
    EXPECT_EQ(first_->text(), "abcdef");
    EXPECT_EQ(first_->cursor_pos(), 4);
    EXPECT_EQ(first_->selection_start(), 4);
    EXPECT_EQ(first_->selection_end(), 5);
  });
  term_.Key(TermKey::kBackspace);
  term_.Then([&] { EXPECT_EQ(first_->text(), "abcdf"); });
  term_.Key(TermKey::kEnd);
  term_.Then([&] { MessageBox(app_, "\x03Hinweis", kMfInformation | kMfOKButton); });
  term_.Esc();
  term_.Key(TermKey::kBackspace);
  term_.Then([&] { EXPECT_EQ(first_->text(), "abcd"); });
  term_.Tab();
  term_.Type("xy");
  term_.Tab();
  term_.Then([&] {
    EXPECT_EQ(first_->selection_start(), 0);
    EXPECT_EQ(first_->selection_end(), 4);
  });
  term_.Type("z");
  term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
  Record rec{};
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), &rec), kCmOK);
  EXPECT_EQ(rec.first[0], 1);
  EXPECT_EQ(rec.second[0], 2);
}

// A terminal without the SGR mouse mode reports a click in X10 form; it moves the focus like any
// click and types nothing into the line that had it.
TEST_F(InputLineTest, AnX10ClickMovesTheFocus) {
  auto d = TwoLines(nullptr, false);
  auto x10 = [&](char code, int x, int y) {
    return std::string("\x1b[M") + code + static_cast<char>(left_ + x + 33) +
           static_cast<char>(top_ + y + 33);
  };
  term_.Bytes(x10(' ', 4, 4) + x10('#', 4, 4));
  term_.Then([&] {
    EXPECT_TRUE(second_->GetState(kSfFocused));
    EXPECT_EQ(first_->text(), "");
  });
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
}

// Typed characters that the code page lacks: typographic ones arrive in their plain form, any
// other one rings the bell and says so in the status line until the next key, never silently.
TEST_F(InputLineTest, CharactersOutsideTheCodePageArePlainOrRefusedAloud) {
  auto d = TwoLines(nullptr, false);
  const int beeps = term_.beeps();
  term_.Type("(\u20ac 6,39)");
  term_.Tab();
  term_.Type("\u201ea\u201c\u2013\u2026");
  term_.Then([&] {
    EXPECT_EQ(first_->text(), "(EUR 6,39)");
    EXPECT_EQ(second_->text(), "\"a\"-...");
    EXPECT_EQ(term_.beeps(), beeps);
  });
  term_.Type("\u2713");
  term_.Then([&] {
    EXPECT_EQ(second_->text(), "\"a\"-...");
    EXPECT_EQ(term_.beeps(), beeps + 1);
    EXPECT_NE(term_.Line(24).find("Zeichen au\u00dferhalb der Codepage 437"), std::string::npos)
        << term_.Line(24);
  });
  term_.Type("!");
  term_.Then([&] {
    EXPECT_EQ(second_->text(), "\"a\"-...!");
    EXPECT_EQ(term_.Line(24).find("Codepage"), std::string::npos) << term_.Line(24);
  });
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
}

TEST_F(InputLineTest, CancelAsksNoValidator) {
  int errors = 0;
  // The line is also checked on leaving, so an Esc that moved the focus first would raise the
  // count.
  auto d = TwoLines(std::make_unique<RefuseBad>(&errors, false), true);
  term_.Type("bad");
  term_.Esc();
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
  EXPECT_EQ(errors, 0);
}

// Besides Esc (above): the cancel button, clicked or by its hot key, and the close icon cancel
// without taking the focus from the line that refuses its text.
TEST_F(InputLineTest, EveryWayOfCancellingAsksNoValidator) {
  struct Case {
    const char* name;
    std::function<void(InputLineTest&)> cancel;
  } cases[] = {
      {"a click on the cancel button", [](InputLineTest& t) { t.ClickAt(24, 5); }},
      {"the cancel button's hot key", [](InputLineTest& t) { t.term_.Alt('a'); }},
      {"a click on the close icon", [](InputLineTest& t) { t.ClickAt(3, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int errors = 0;
    auto d = TwoLines(std::make_unique<RefuseBad>(&errors, true), true);
    d->Insert(std::make_unique<Button>(Rect(20, 5, 32, 7), "~A~bbruch", kCmCancel, kBfNormal));
    term_.Type("bad");
    c.cancel(*this);
    // The dialog has ended by that step: the next one finds the box shown after it.
    bool closed = false;
    term_.Then([&] {
      for (const std::string& l : term_.Lines()) closed |= l.find("danach") != std::string::npos;
    });
    term_.Enter();
    EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmCancel);
    MessageBox(app_, "\003danach", kMfInformation | kMfOKButton);
    EXPECT_TRUE(closed);
    EXPECT_EQ(errors, 0);
  }
}

TEST(ValidatorBase, AcceptsEverythingAndTransfersNothing) {
  Validator v;
  EXPECT_EQ(v.status(), 0);
  EXPECT_EQ(v.options(), 0);
  EXPECT_TRUE(v.IsValid("anything"));
  std::string text = "12";
  EXPECT_TRUE(v.IsValidInput(&text, AutoFill::kAllow));
  EXPECT_EQ(text, "12");
  char buffer[4] = {};
  EXPECT_EQ(v.Transfer(&text, buffer, TransferDirection::kGet), 0u);
  fwtest::ScriptedDialogHost host;  // a text the base accepts shows nothing
  EXPECT_TRUE(v.Validate(host, ""));
}

}  // namespace
}  // namespace tui
