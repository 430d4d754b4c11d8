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

namespace {

using platform::Cp;
using namespace tui;

constexpr uint16_t kCmNewWindow = 200;
constexpr uint16_t kCmDialog = 201;
constexpr uint16_t kCmToggle = 202;
constexpr uint16_t kCmLines = 203;

// A one-line text entry, enough to fill the demo dialog until the real controls take its place.
class DemoEntry : public View {
 public:
  explicit DemoEntry(const Rect& r) : View(r) {
    options_ |= kOfSelectable | kOfFirstClick;
    state_ |= kSfCursorVisible;
  }
  void Draw(Canvas& c) override {
    const uint8_t a = GetColor(GetState(kSfFocused) ? 2 : 1);
    c.Fill(GetExtent(), ' ', a);
    c.Text(1, 0, text_, a, size_.x - 2);
    SetCursor(1 + static_cast<int>(text_.size()), 0);
  }
  Palette GetPalette() const override {
    static constexpr char kPalette[] = {kDlgInputNormal, kDlgInputSelected};
    return Palette(kPalette, 2);
  }
  void HandleEvent(Event& e) override {
    View::HandleEvent(e);
    if (e.what != kEvKeyDown) return;
    if (e.key.code == kKeyBackspace) {
      if (!text_.empty()) text_.pop_back();
    } else if (e.key.char_code() >= 0x20 && e.key.scan_code() != 0x0F &&
               static_cast<int>(text_.size()) < size_.x - 3) {
      text_.push_back(static_cast<char>(e.key.char_code()));
    } else {
      return;
    }
    ClearEvent(e);
    DrawView();
  }
  size_t DataSize() const override { return 41; }
  void GetData(void* rec) const override {
    auto* p = static_cast<uint8_t*>(rec);
    p[0] = static_cast<uint8_t>(text_.size());
    std::memcpy(p + 1, text_.data(), text_.size());
  }
  void SetData(const void* rec) override {
    const auto* p = static_cast<const uint8_t*>(rec);
    text_.assign(reinterpret_cast<const char*>(p + 1), std::min<int>(p[0], 40));
  }

 private:
  std::string text_;
};

// A plain text line in a window or dialog.
class Caption : public View {
 public:
  Caption(const Rect& r, std::string text) : View(r), text_(std::move(text)) {}
  void set_text(std::string t) {
    text_ = std::move(t);
    DrawView();
  }
  void Draw(Canvas& c) override {
    c.Fill(GetExtent(), ' ', GetColor(1));
    c.HotText(0, 0, text_, GetColor(1), GetColor(1));
  }
  Palette GetPalette() const override { return Palette("\x06", 1); }

 private:
  std::string text_;
};

class Demo : public Program {
 public:
  explicit Demo(platform::Terminal* t) : Program(t) {
    Initialize();
    set_help_ctx(2);
    DisableCommand(kCmToggle);
    auto w = std::make_unique<Window>(Rect(4, 2, 50, 10), "Demo", 1);
    result_ = w->Insert(std::make_unique<Caption>(Rect(2, 2, 44, 3), "Noch keine Eingabe."));
    w->Insert(std::make_unique<Caption>(Rect(2, 4, 44, 5), Cp("Alt-D öffnet das Menü \"Demo\".")));
    InsertWindow(std::move(w));
  }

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
        SetScreenMode(screen_mode() ^ kSmFont8x8);
        break;
      default:
        return;
    }
    ClearEvent(e);
  }

 private:
  void RunDialog() {
    auto d = std::make_unique<Dialog>(Rect(0, 0, 44, 9), "Eingabe");
    d->set_options(d->options() | kOfCentered);
    d->Insert(std::make_unique<Caption>(Rect(2, 2, 10, 3), "~N~ame:"));
    d->Insert(std::make_unique<DemoEntry>(Rect(10, 2, 40, 3)));
    d->Insert(std::make_unique<Caption>(Rect(2, 4, 42, 5), "Enter oder F2: OK, Esc: Abbruch"));
    uint8_t record[41] = {};
    const uint16_t cmd = ExecuteDialogWithEnter(std::move(d), record);
    if (cmd == kCmOK) {
      result_->set_text("Eingabe: " + std::string(reinterpret_cast<char*>(record + 1), record[0]));
    } else {
      result_->set_text("Abgebrochen.");
    }
  }

  uint16_t ExecuteDialogWithEnter(std::unique_ptr<Dialog> d, void* record) {
    // The demo dialog ends with OK on Enter: a broadcast listener stands in for the default
    // button until the real buttons exist.
    class EnterIsOk : public View {
     public:
      EnterIsOk() : View(Rect(0, 0, 0, 0)) {}
      void HandleEvent(Event& e) override {
        if (e.what == kEvBroadcast && e.message.command == kCmDefault) {
          ClearEvent(e);
          PutEvent(Event::Command(kCmOK));
        }
      }
    };
    d->Insert(std::make_unique<EnterIsOk>());
    return ExecuteDialog(std::move(d), record);
  }

  Caption* result_ = nullptr;
  int windows_ = 0;
};

}  // namespace

int main() {
  std::string error;
  std::unique_ptr<platform::NcursesTerminal> terminal =
      platform::NcursesTerminal::Open(stdin, stdout, &error);
  if (terminal == nullptr) {
    platform::TheConsole().WriteLine(error);
    platform::EndProgram(1);
  }
  uint16_t result;
  {
    Demo demo(terminal.get());
    result = demo.Run();
  }
  terminal->Close();
  platform::TheConsole().WriteLine(result == kCmQuit ? "tui_demo: Ende."
                                                     : "tui_demo: abgebrochen.");
  platform::EndProgram(0);
}
