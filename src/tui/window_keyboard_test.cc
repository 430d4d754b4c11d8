// Moving and sizing a window with the keyboard: Ctrl-F5 starts the mode, the arrows move the
// window, Shift with the arrows moves its lower right corner, Enter keeps the new place and size
// and Esc puts the window back where it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "testing/fake_terminal.h"
#include "tui/command_set.h"
#include "tui/keys.h"
#include "tui/program.h"
#include "tui/window.h"

namespace tui {
namespace {

using fwtest::FakeTerminal;
using platform::TermKey;

// Collects the letters typed while it has the focus.
class Letters : public View {
 public:
  explicit Letters(const Rect& r) : View(r) { options_ |= kOfSelectable; }
  void HandleEvent(Event& e) override {
    View::HandleEvent(e);
    if (e.what == kEvKeyDown && e.key.char_code() >= 'a' && e.key.char_code() <= 'z') {
      typed.push_back(static_cast<char>(e.key.char_code()));
      ClearEvent(e);
    }
  }
  std::string typed;
};

class WindowKeyboardTest : public ::testing::Test {
 protected:
  WindowKeyboardTest() : app_(&term_) { app_.Initialize(); }

  // A 30x10 window at desktop column 10, row 3 (screen rows 4 to 13).
  Window* AddWindow(uint8_t flags = kWfMove | kWfGrow | kWfClose | kWfZoom) {
    auto w = std::make_unique<Window>(Rect(10, 3, 40, 13), "Fenster", 1);
    w->set_flags(flags);
    letters_ = w->Insert(std::make_unique<Letters>(Rect(1, 1, 29, 9)));
    return app_.InsertWindow(std::move(w));
  }

  // Plays a script of keys: l r u d are the arrows, L R U D the arrows with Shift, '\r' is Enter,
  // 'e' is Esc, 'm' is Ctrl-F5 and any other character is typed as it is.
  void Play(std::string_view script) {
    for (char c : script) {
      switch (c) {
        case 'l':
        case 'L':
          term_.Key(TermKey::kLeft, c == 'L' ? platform::kModShift : 0);
          break;
        case 'r':
        case 'R':
          term_.Key(TermKey::kRight, c == 'R' ? platform::kModShift : 0);
          break;
        case 'u':
        case 'U':
          term_.Key(TermKey::kUp, c == 'U' ? platform::kModShift : 0);
          break;
        case 'd':
        case 'D':
          term_.Key(TermKey::kDown, c == 'D' ? platform::kModShift : 0);
          break;
        case '\r':
          term_.Enter();
          break;
        case 'e':
          term_.Esc();
          break;
        case 'm':
          term_.Key(TermKey::kF5, platform::kModCtrl);
          break;
        default:
          term_.Type(std::string_view(&c, 1));
          break;
      }
    }
  }

  // Runs the application until the script has been played; input goes on for the next case.
  void Run() {
    term_.Then([&] { app_.PutEvent(Event::Command(kCmQuit)); });
    EXPECT_EQ(app_.Run(), kCmQuit);
  }

  FakeTerminal term_;
  Program app_;
  Letters* letters_ = nullptr;
};

TEST_F(WindowKeyboardTest, ArrowsMoveShiftArrowsSizeEnterKeepsEscRestores) {
  struct Case {
    const char* name;
    std::string script;
    Rect want;
  } cases[] = {
      {"arrows move", "mrrd\r", Rect(12, 4, 42, 14)},
      {"shift arrows move the corner", "mRRD\r", Rect(10, 3, 42, 14)},
      {"shift left and up shrink", "mLLU\r", Rect(10, 3, 38, 12)},
      {"esc puts back place and size", "mrrRDDue", Rect(10, 3, 40, 13)},
      {"no smaller than the minimum", std::string("m").append(20, 'L') + std::string(9, 'U') + "\r",
       Rect(10, 3, 26, 9)},
      {"corner stays on the desktop",
       std::string("m").append(60, 'R') + std::string(30, 'D') + "\r", Rect(10, 3, 80, 23)},
      {"title stays below the menu bar", std::string("m").append(10, 'u') + "\r",
       Rect(10, 0, 40, 10)},
      {"title stays above the status line", std::string("m").append(30, 'd') + "\r",
       Rect(10, 22, 40, 32)},
      {"two columns stay visible on the left", std::string("m").append(50, 'l') + "\r",
       Rect(-28, 3, 2, 13)},
      {"two columns stay visible on the right", std::string("m").append(80, 'r') + "\r",
       Rect(78, 3, 108, 13)},
      {"a second round starts from the new place", "mrr\rmde", Rect(12, 3, 42, 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window* w = AddWindow();
    Play(c.script);
    Run();
    EXPECT_EQ(w->GetBounds(), c.want);
    EXPECT_FALSE(w->GetState(kSfDragging));
    app_.desktop()->Remove(w);
  }
}

TEST_F(WindowKeyboardTest, FrameIsSingleWhileMovingAndTheOldPlaceIsFreed) {
  Window* w = AddWindow();
  term_.Then([&] {
    EXPECT_EQ(term_.Text(10, 4, 30), "╔═[■]═════ Fenster ════1═[↑]═╗");
    EXPECT_EQ(term_.Text(10, 13, 30), "╚════════════════════════════╝");
    // The two cells of the corner handle have the icon colour.
    EXPECT_NE(term_.AttrAt(38, 13), term_.AttrAt(37, 13));
    EXPECT_EQ(term_.AttrAt(38, 13), term_.AttrAt(13, 4));
  });
  Play("mrd");
  term_.Then([&] {
    EXPECT_TRUE(w->GetState(kSfDragging));
    EXPECT_EQ(term_.Text(10, 4, 31), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(term_.Text(11, 5, 30), "┌─[■]───── Fenster ────1─[↑]─┐");
    EXPECT_EQ(term_.Text(11, 14, 30), "└────────────────────────────┘");
    EXPECT_EQ(term_.Text(10, 9, 2), "░│");
  });
  Play("R\r");
  term_.Then([&] {
    EXPECT_FALSE(w->GetState(kSfDragging));
    EXPECT_EQ(term_.Text(11, 5, 31), "╔═[■]══════ Fenster ════1═[↑]═╗");
    EXPECT_EQ(term_.Text(11, 14, 31), "╚═════════════════════════════╝");
    // The frame keeps the active window's colours.
    EXPECT_EQ(term_.AttrAt(11, 5), term_.AttrAt(11, 9));
  });
  Run();
}

TEST_F(WindowKeyboardTest, KeysInTheModeDoNotReachTheWindowsViews) {
  Window* w = AddWindow();
  // Letters and Tab are swallowed while moving; after Enter typing reaches the view again.
  Play("ab\rmxy\tr\rcf");
  Run();
  EXPECT_EQ(letters_->typed, "abcf");
  EXPECT_EQ(w->GetBounds(), Rect(11, 3, 41, 13));
}

TEST_F(WindowKeyboardTest, FlagsDecideWhatTheModeMayChange) {
  struct Case {
    const char* name;
    uint8_t flags;
    std::string script;
    Rect want;
    const char* typed;
  } cases[] = {
      {"without growing, shift arrows move", kWfMove, "mRDx\r", Rect(11, 4, 41, 14), ""},
      {"without moving, arrows do nothing", kWfGrow, "mrdRDx\r", Rect(10, 3, 41, 14), ""},
      // Without either the mode does not start: the keys go to the window's views.
      {"neither: no mode", kWfClose, "mrRx\r", Rect(10, 3, 40, 13), "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window* w = AddWindow(c.flags);
    Play(c.script);
    Run();
    EXPECT_EQ(w->GetBounds(), c.want);
    EXPECT_EQ(letters_->typed, c.typed);
    app_.desktop()->Remove(w);
  }
}

TEST_F(WindowKeyboardTest, EscInTheModeDoesNotCancelAModalDialog) {
  auto d = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Test");
  d->set_options(d->options() | kOfCentered);  // screen columns 25 to 54, rows 8 to 15
  Dialog* raw = d.get();
  Play("mrrd");
  term_.Then([&] { EXPECT_EQ(term_.Text(27, 9, 30), "┌─[■]─────── Test ───────────┐"); });
  Play("e");
  term_.Then([&] {
    EXPECT_EQ(raw->GetBounds(), Rect(25, 7, 55, 15));
    EXPECT_EQ(term_.Text(25, 8, 30), "╔═[■]═══════ Test ═══════════╗");
  });
  // A dialog cannot grow: Shift with an arrow moves it.
  Play("mR\r");
  term_.Then([&] { EXPECT_EQ(raw->GetBounds(), Rect(26, 7, 56, 15)); });
  term_.Then([&] { app_.PutEvent(Event::Command(kCmOK)); });
  EXPECT_EQ(app_.ExecuteDialog(std::move(d), nullptr), kCmOK);
}

}  // namespace
}  // namespace tui
