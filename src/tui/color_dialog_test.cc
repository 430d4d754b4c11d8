// The colour dialog: choosing a group and an item, changing its colours, and the palette as its
// data (OK writes it back, Cancel does not); the monochrome choices on a screen without colours.
#include "tui/color_dialog.h"

#include <gtest/gtest.h>

#include "testing/dialog_fixture.h"

namespace tui {
namespace {

using platform::TermKey;

std::vector<ColorGroup> Groups() {
  return {{"Desktop", {{"Desktop", 1}, {"static Color", 32}}},
          {"Menus", {{"Normal", 2}, {"Disabled", 3}}}};
}

class ColorDialogTest : public DialogFixture {};

TEST_F(ColorDialogTest, ChangesTheItemsColoursOnlyOnOk) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    std::string pal = app_.palette();
    const std::string before = pal;
    auto d = std::make_unique<ColorDialog>(Groups(), pal.size(), app_.palette_choice());
    ColorDialog* dialog = d.get();
    left_ = 9;
    top_ = 3;
    term_.Then([&] {
      EXPECT_EQ(Row(3, 3, 15), " Desktop       ");
      EXPECT_EQ(Row(21, 3, 15), " Desktop       ");
      EXPECT_EQ(Row(21, 4, 15), " static Color  ");
      EXPECT_EQ(Row(40, 12, 15), "Text Text Text ");
      EXPECT_EQ(Attr(40, 12), 0x71);  // the desktop entry
    });
    term_.Key(TermKey::kDown);  // "Menus"
    term_.Tab();
    term_.Key(TermKey::kDown);  // "Disabled", palette entry 3: 0x78
    term_.Then([&] {
      EXPECT_EQ(dialog->current_index(), 3);
      EXPECT_EQ(Row(21, 4, 15), " Disabled      ");
      // Foreground 8 is marked: row 2 of the grid, first swatch.
      EXPECT_EQ(Row(40, 5, 3), "█◘█");
    });
    term_.Tab();
    term_.Key(TermKey::kRight);  // foreground 9
    ClickAt(40 + 3 * 2 + 1, 9);  // background 2
    term_.Then([&] {
      EXPECT_EQ(Attr(40, 12), 0x29);
      app_.PutEvent(Event::Command(ok ? kCmOK : kCmCancel));
    });
    EXPECT_EQ(app_.ExecuteDialog(std::move(d), pal.data()), ok ? kCmOK : kCmCancel);
    std::string want = before;
    if (ok) want[2] = 0x29;
    EXPECT_EQ(pal, want);
  }
}

TEST(ColorDialogMono, OffersTheMonochromeAttributes) {
  fwtest::FakeTerminal term(80, 25, 0);
  Program app(&term);
  app.Initialize();
  std::string pal = app.palette();
  auto d = std::make_unique<ColorDialog>(Groups(), pal.size(), app.palette_choice());
  term.Tab();
  term.Then([&] {
    EXPECT_NE(term.Line(6).find("(•) Normal"), std::string::npos);
    EXPECT_NE(term.Line(7).find("Hervorgehoben"), std::string::npos);
  });
  term.Tab();  // to the choices
  term.Key(TermKey::kDown);
  term.Key(TermKey::kDown);  // "Unterstrichen"
  term.Then([&] { app.PutEvent(Event::Command(kCmOK)); });
  EXPECT_EQ(app.ExecuteDialog(std::move(d), pal.data()), kCmOK);
  EXPECT_EQ(static_cast<uint8_t>(pal[0]), 0x01);
}

}  // namespace
}  // namespace tui
