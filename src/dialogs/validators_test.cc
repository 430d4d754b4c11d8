// The input checks: which texts each accepts, the error box each shows, and a date line in a
// dialog that refuses to be left with a bad text but lets the dialog be cancelled.
#include "dialogs/validators.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "customers/record_collection.h"
#include "dates/today.h"
#include "divers/clock.h"
#include "testing/fake_host_clock.h"
#include "testing/fake_terminal.h"
#include "tui/button.h"
#include "tui/command_set.h"
#include "tui/input_line.h"
#include "tui/message_box.h"
#include "tui/program.h"

namespace dialogs {
namespace {

class ValidatorsTest : public ::testing::Test {
 protected:
  ValidatorsTest() : app_(&term_) {
    clock_.Set(1994, 3, 5, 12, 0, 0);
    today_.Refresh();
    app_.Initialize();
  }

  // Scripts a look at the error box that the step before opened, then closes it with Enter: the
  // screen must hold the title and the lines (UTF-8), each centred, one below the other.
  void ExpectErrorBox(std::vector<std::string> lines) {
    term_.Then([this, lines] {
      ++boxes_seen_;
      const std::vector<std::string> screen = term_.Lines();
      size_t row = 0;
      while (row < screen.size() && screen[row].find(lines[0]) == std::string::npos) ++row;
      ASSERT_LT(row, screen.size()) << lines[0];
      ASSERT_GE(row, 2u);
      EXPECT_NE(screen[row - 2].find(" Fehler "), std::string::npos);
      for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = screen[row + i];
        const size_t at = l.find(lines[i]);
        ASSERT_NE(at, std::string::npos) << lines[i];
        // Centred between the box's sides (║ is three bytes in UTF-8).
        const size_t left = l.rfind("║", at);
        const size_t right = l.find("║", at);
        ASSERT_NE(left, std::string::npos);
        ASSERT_NE(right, std::string::npos);
        const size_t before = at - (left + 3);
        const size_t after = right - (at + lines[i].size());
        EXPECT_LE(before > after ? before - after : after - before, 1u) << l;
      }
      EXPECT_NE(screen[row + lines.size() + 1].find("OK"), std::string::npos);
    });
    term_.Enter();
  }

  fwtest::FakeHostClock clock_;
  divers::ProgramClock program_clock_{clock_};
  dates::Today today_{program_clock_};
  fwtest::FakeTerminal term_;
  tui::Program app_;
  int boxes_seen_ = 0;
};

TEST_F(ValidatorsTest, DateValidatorAcceptsWhatItsMaskAllows) {
  struct Case {
    dates::EntryKind mask;
    const char* text;
    bool valid;
  } cases[] = {
      {1, "", true},  // today
      {1, "14.12.1994", true},
      {1, "-", true},  // no date
      {1, "31.2.1994", false},
      {1, "3 Wochen", false},
      {2, "", true},  // the standard deadline
      {2, "-", true},
      {2, "3 Wochen", true},
      {2, "14.12.1994", false},
      {2, "3 Kilo", false},
      {3, "", true},
      {3, "-", true},
      {3, "heute", true},
      {3, "14.12.", true},
      {3, "1 Jahr 2 Monate", true},
      {3, "bald", false},
      // Every word beginning with "N" is the standard deadline; deadlines that lead out of the
      // calendar are refused.
      {2, "next", true},
      {2, "nie", true},
      {3, "niemals", true},
      {2, "500 Jahre", true},
      {2, "99999 Jahre", false},
      {3, "99999 Jahre", false},
      {4, "", true},  // the current time
      {4, "8:30", true},
      {4, "23:59:59", true},
      {4, "24:00", false},
      {4, "14.12.1994", false},
      // With the time bit only a time is read, whatever else the mask holds.
      {5, "8:30", true},
      {5, "14.12.1994", false},
      {0, "", false},
      {8, "14.12.1994", false},
  };
  for (const Case& c : cases) {
    DateValidator v(today_, c.mask);
    EXPECT_EQ(v.IsValid(c.text), c.valid) << int{c.mask} << " '" << c.text << "'";
  }
}

TEST_F(ValidatorsTest, DateValidatorReadsWithTheFirstAllowedKindAsDefault) {
  struct Case {
    dates::EntryKind mask, want;
  } cases[] = {{1, 1}, {2, 2}, {3, 1}, {4, 4}, {6, 2}, {8, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(DateValidator(today_, c.mask).default_kind(), c.want) << +c.mask;
}

TEST_F(ValidatorsTest, DateValidatorErrorNamesWhatTheLineExpects) {
  struct Case {
    dates::EntryKind mask;
    std::vector<std::string> lines;
  } cases[] = {
      {1, {"Ihre Eingabe ist kein", "gültiges Datum !"}},
      {2, {"Ihre Eingabe ist keine", "gültige Frist !"}},
      {3, {"Ihre Eingabe ist weder", "ein gültiges Datum noch", "eine gültige Frist !"}},
      {4, {"Ihre Eingabe ist", "keine gültige Zeit !"}},
      {0, {"Validierer falsch", "initialisiert !"}},
      {6, {"Validierer falsch", "initialisiert !"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(+c.mask);
    ExpectErrorBox(c.lines);
    DateValidator(today_, c.mask).Error(app_);
  }
  EXPECT_EQ(boxes_seen_, 6);
}

TEST_F(ValidatorsTest, WeekdayValidatorAcceptsTheBeginningOfAName) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"Mi", true},      {"so", true},        {" frei tag ", true}, {"M", true},
               {"Sonntag", true}, {"Sonntags", false}, {"", false},          {"Mx", false}};
  WeekdayValidator v;
  for (const Case& c : cases) EXPECT_EQ(v.IsValid(c.text), c.valid) << "'" << c.text << "'";
  ExpectErrorBox({"Ihre Eingabe ist kein", "gültiger Wochentag !"});
  v.Error(app_);
  EXPECT_EQ(boxes_seen_, 1);
}

TEST_F(ValidatorsTest, NameValidatorWantsAReadableNameNoOtherCustomerHas) {
  customers::RecordCollection table(customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable);
  for (const char* name : {"Adler", "M\x81ller"}) {
    customers::CustomerRecord r;
    r.SetName(customers::Name(name));
    ASSERT_TRUE(table.InsertCopy(r));
  }
  const int32_t mueller = table.FindByName("M\x81ller");
  ASSERT_GE(mueller, 0);
  struct Case {
    int32_t own_index;
    const char* text;
    bool valid;
  } cases[] = {
      {-1, "Meier", true},          {-1, "", false},
      {-1, " -.,/ ", false},         // nothing left in comparison form
      {-1, "adler", false},          // differs only in case
      {-1, "MUELLER", false},        // "UE" written for the umlaut
      {mueller, "M\x81ller", true},  // a customer keeps its own name
      {mueller, "Mueller", true},   {mueller, "Adler", false},
      {mueller, "", false},
  };
  for (const Case& c : cases) {
    NameValidator v(table, c.own_index);
    EXPECT_EQ(v.IsValid(c.text), c.valid) << c.own_index << " '" << c.text << "'";
  }
  ExpectErrorBox({"Name ungültig oder", "bereits in Liste !"});
  NameValidator(table, -1).Error(app_);
  EXPECT_EQ(boxes_seen_, 1);
}

// A date line that is checked when left, an OK and a cancel button.
class DateLineDialog {
 public:
  explicit DateLineDialog(const dates::Today& today)
      : dialog_(std::make_unique<tui::Dialog>(tui::Rect(0, 0, 40, 9), "Termin")) {
    dialog_->set_options(dialog_->options() | tui::kOfCentered);
    line_ = dialog_->Insert(std::make_unique<tui::InputLine>(
        tui::Rect(2, 2, 24, 3), 40, std::make_unique<DateValidator>(today, 3)));
    line_->set_options(line_->options() | tui::kOfValidate);
    other_ = dialog_->Insert(std::make_unique<tui::InputLine>(tui::Rect(2, 4, 24, 5), 40));
    dialog_->Insert(
        std::make_unique<tui::Button>(tui::Rect(4, 6, 14, 8), "O~K~", tui::kCmOK, tui::kBfDefault));
    dialog_->Insert(std::make_unique<tui::Button>(tui::Rect(20, 6, 32, 8), "~A~bbruch",
                                                  tui::kCmCancel, tui::kBfNormal));
  }
  std::unique_ptr<tui::Dialog> dialog_;
  tui::InputLine* line_;
  tui::InputLine* other_;
};

TEST_F(ValidatorsTest, ABadDateKeepsTheFocusAndCancellingAsksNothing) {
  const std::vector<std::string> box = {"Ihre Eingabe ist weder", "ein gültiges Datum noch",
                                        "eine gültige Frist !"};
  DateLineDialog d(today_);
  tui::InputLine* line = d.line_;
  term_.Type("bald");
  term_.Tab();  // tries to leave the line
  ExpectErrorBox(box);
  term_.Then([&] {
    EXPECT_TRUE(line->GetState(tui::kSfFocused));
    EXPECT_EQ(line->text(), "bald");  // judged, not rewritten
  });
  // OK asks again.
  term_.Then([&] { app_.PutEvent(tui::Event::Command(tui::kCmOK)); });
  ExpectErrorBox(box);
  term_.Then([&] { EXPECT_TRUE(line->GetState(tui::kSfFocused)); });
  // The dialog stands at columns 20..59, rows 8..16; the cancel button's face at row 14.
  term_.Click(20 + 24, 8 + 6);
  // The dialog has ended by that step: the next one finds the box shown after it.
  bool closed = false;
  term_.Then([&] {
    for (const std::string& l : term_.Lines()) closed |= l.find("danach") != std::string::npos;
  });
  term_.Enter();
  EXPECT_EQ(app_.ExecuteDialog(std::move(d.dialog_), nullptr), tui::kCmCancel);
  tui::MessageBox(app_, "\003danach", tui::kMfInformation | tui::kMfOKButton);
  EXPECT_TRUE(closed);
  EXPECT_EQ(boxes_seen_, 2);
  EXPECT_TRUE(term_.ScriptDone());
}

TEST_F(ValidatorsTest, AGoodDateLetsTheLineBeLeftAndTheDialogEndWithOk) {
  DateLineDialog d(today_);
  tui::InputLine* other = d.other_;
  term_.Type("3 Wochen");
  term_.Tab();
  term_.Then([&] { EXPECT_TRUE(other->GetState(tui::kSfFocused)); });
  term_.Enter();  // the default button
  EXPECT_EQ(app_.ExecuteDialog(std::move(d.dialog_), nullptr), tui::kCmOK);
  EXPECT_EQ(boxes_seen_, 0);
  EXPECT_TRUE(term_.ScriptDone());
}

}  // namespace
}  // namespace dialogs
