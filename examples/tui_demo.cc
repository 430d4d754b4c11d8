// A demo of the text-UI layer for trying it by hand in a real terminal: a menu bar, a status
// line, windows on the patterned desktop and a dialog whose text is shown in the window after OK.
// Start it in a terminal; Alt-X or "Demo | Ende" ends it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/ncurses_terminal.h"
#include "platform/process.h"
#include "tui/command_set.h"
#include "tui/keys.h"
#include "tui/program.h"
#include "tui_demo_controls.h"

namespace {

using platform::Cp;
using namespace tui;

// These numbers tie the menu and status line items to the cases in HandleEvent; each must be
// unique there and differ from the commands the base program handles.
constexpr uint16_t kCmNewWindow = 200;
constexpr uint16_t kCmDialog = 201;
constexpr uint16_t kCmToggle = 202;
constexpr uint16_t kCmLines = 203;

// A plain text line in a window or dialog.
class Caption : public View {
 public:
  Caption(const Rect& r, std::string text) : View(r), text_(std::move(text)) {}
  // Redraws at once, so a caller needs no further step to show the new text.
  void set_text(std::string t) {
    text_ = std::move(t);
    DrawView();
  }
  void Draw(Canvas& c) override {
    // Clearing the whole extent first keeps the tail of a longer old text from showing behind a
    // shorter new one, as when "Abgebrochen." replaces a long input.
    c.Fill(GetExtent(), ' ', GetColor(1));
    c.HotText(0, 0, text_, GetColor(1), GetColor(1));
  }
  // The palette has a single entry, so 1 is the only index Draw may pass to GetColor.
  Palette GetPalette() const override { return Palette("\x06", 1); }

 private:
  std::string text_;
};

class Demo : public Program {
 public:
  explicit Demo(platform::Terminal* t) : Program(t) {
    Initialize();
    set_help_ctx(2);
    // Keeps the menu item "Gesperrt" as an example of a disabled command; HandleEvent has no case
    // for it.
    commands().Disable(kCmToggle);
    auto w = std::make_unique<Window>(Rect(4, 2, 50, 10), "Demo", 1);
    // The window owns the caption; result_ only points to it, so that RunDialog can change its
    // text.
    result_ = w->Insert(std::make_unique<Caption>(Rect(2, 2, 44, 3), "Noch keine Eingabe."));
    w->Insert(std::make_unique<Caption>(Rect(2, 4, 44, 5), Cp("Alt-D öffnet das Menü \"Demo\".")));
    InsertWindow(std::move(w));
  }

  // In each item the key code does the work, while the last string is just the label shown beside
  // it, so the two must be changed together. Items with key 0 can be reached only through the
  // menu.
  std::unique_ptr<MenuBar> CreateMenuBar(const Rect& r) override {
    Menu demo;
    demo.Add(MenuCommand("~F~enster", kCmNewWindow, AltKey('F'), 0, "Alt-F"))
        .Add(MenuCommand("~D~ialog", kCmDialog, kKeyF2, 0, "F2"))
        .Add(MenuSeparator())
        .Add(MenuCommand("~G~esperrt", kCmToggle, 0, 0))
        .Add(MenuCommand("25/50 ~Z~eilen", kCmLines, 0, 0))
        .Add(MenuSeparator())
        .Add(MenuCommand("~E~nde", kCmQuit, AltKey('X'), 0, "Alt-X"));
    Menu windows;
    windows.Add(MenuCommand(Cp("~N~ächstes"), kCmNext, kKeyF6, 0, "F6"))
        .Add(MenuCommand(Cp("~S~chließen"), kCmClose, AltFunctionKey(3), 0, "Alt-F3"));
    Menu bar;
    // The submenus are moved into the bar, so demo and windows must be complete before this point
    // and not be used after it.
    bar.Add(MenuSubmenu("~D~emo", 0, std::move(demo)))
        .Add(MenuSubmenu("F~e~nster", 0, std::move(windows)))
        .Add(MenuCommand("E~x~it", kCmQuit, 0, 0));
    return std::make_unique<MenuBar>(r, std::move(bar));
  }

  std::unique_ptr<StatusLine> CreateStatusLine(const Rect& r) override {
    std::vector<StatusItem> items = StandardStatusKeys();
    items.push_back({"~Alt-X~ Ende", AltKey('X'), kCmQuit});
    items.push_back({"~F2~ Dialog", kKeyF2, kCmDialog});
    items.push_back({Cp("~F10~ Menü"), kKeyF10, kCmMenu});
    return std::make_unique<StatusLine>(r, std::vector<StatusDef>{{0, 0xFFFF, items}});
  }

  void HandleEvent(Event& e) override {
    Program::HandleEvent(e);
    if (e.what != kEvCommand) return;
    switch (e.message.command) {
      case kCmNewWindow: {
        // The count starts at 1 and is not lowered when a window closes, so titles do not repeat.
        // The first window gets Rect(11, 5, 51, 13), the title "Fenster 1" and window number 2,
        // because "Demo" already has number 1; each further one sits three columns right and one
        // row down.
        const int n = ++windows_;
        auto w = std::make_unique<Window>(Rect(8 + 3 * n, 4 + n, 48 + 3 * n, 12 + n),
                                          "Fenster " + std::to_string(n), n + 1);
        w->set_palette_base(n % 2 ? kAppCyanWindow : kAppBlueWindow);
        InsertWindow(std::move(w));
        break;
      }
      case kCmDialog:
        RunDialog();
        break;
      case kCmLines:
        // The exclusive or flips only the 8x8 font bit: choosing the item again returns to the
        // former mode, and the other mode bits stay as they are.
        SetScreenMode(screen_mode() ^ kSmFont8x8);
        break;
      default:
        // Returning here skips ClearEvent, so a command this class does not know is left
        // unconsumed.
        return;
    }
    ClearEvent(e);
  }

 private:
  void RunDialog() {
    // The dialog with every control lives in tui_demo_controls.cc.
    std::string name;
    // name is used only after OK; with any other result the input is dropped.
    if (demo::RunControlsDialog(this, &name) == kCmOK) {
      result_->set_text("Eingabe: " + name);
    } else {
      result_->set_text("Abgebrochen.");
    }
  }

  Caption* result_ = nullptr;
  int windows_ = 0;
};

}  // namespace

int main() {
  platform::RealConsole console;
  platform::ProgramEnd end;
  std::string error;
  std::unique_ptr<platform::NcursesTerminal> terminal =
      platform::NcursesTerminal::Open(stdin, stdout, &error);
  if (terminal == nullptr) {
    console.WriteLine(error);
    end.End(1);
  }
  // Declared outside the block because it is still needed after the demo is gone.
  uint16_t result;
  {
    Demo demo(terminal.get());
    result = demo.Run();
  }
  // The terminal is closed before the last line is written, so that the message lands on the
  // normal screen and not on the full-screen display.
  terminal->Close();
  console.WriteLine(result == kCmQuit ? "tui_demo: Ende." : "tui_demo: abgebrochen.");
  end.End(0);
}
