/*
 * Builds one modal dialog, fills it from a Record and hands the entered name back to the caller.
 * RunControlsDialog prepares the Record, a static city list and a static text buffer, then
 * ExecuteDialog runs a ControlsDialog on them. While the dialog runs, its HandleEvent copies the
 * selected city into that buffer, which the Record reaches by pointer, and turns button commands
 * into nested modal dialogs. The dialog owns neither the program, the list nor the buffer, so all
 * three must outlive it.
 */
#include "tui_demo_controls.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/host_env.h"
#include "platform/shell_process.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/color_dialog.h"
#include "tui/critical_error.h"
#include "tui/dos_shell.h"
#include "tui/help_compiler.h"
#include "tui/help_window.h"
#include "tui/history.h"
#include "tui/input_line.h"
#include "tui/keys.h"
#include "tui/label.h"
#include "tui/memo.h"
#include "tui/message_box.h"
#include "tui/scroll_bar.h"
#include "tui/sorted_list_box.h"
#include "tui/static_text.h"

namespace demo {
namespace {

using platform::Cp;
using namespace tui;

// HandleEvent switches on these next to kCmHelp, so each value must differ from the others there.
constexpr uint16_t kCmDemoMessage = 210;
constexpr uint16_t kCmDemoColors = 211;
constexpr uint16_t kCmDemoMemo = 212;
constexpr uint16_t kCmDemoDevice = 213;
constexpr uint16_t kCmDemoShell = 214;

// Must equal the number of a ".topic" in kDemoHelp, here "Dialog Eingabe", for ShowHelp to have a
// page for this context.
constexpr uint16_t kHcDemoDialog = 20;

constexpr uint8_t kHistoryDemoNames = 1;

// A small help text of its own, compiled when the help is asked for.
constexpr char kDemoHelp[] =
    ".topic 2 Demo\n"
    "Die Demo der Oberfläche. Siehe {Dialog|20} und {Tasten|30}.\n"
    ".topic 20 Dialog Eingabe\n"
    "Der Dialog zeigt jedes Steuerelement. Tab wechselt das Feld,\n"
    "Alt und der hervorgehobene Buchstabe springt direkt dorthin.\n"
    "Zurück zur {Übersicht|2}.\n"
    ".topic 30 Tasten\n"
    "Tab und Umschalt-Tab wählen einen Verweis, Enter folgt ihm,\n"
    "Rückschritt geht zurück, Esc schließt die Hilfe.\n";

// Names are refused when they hold a digit.
class NoDigits : public Validator {
 public:
  // Empty text passes, because none_of is true for an empty range.
  bool IsValid(std::string_view text) override {
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  }
  void Error(DialogHost& host) override {
    // The text is already CP437 (\x84 is ä), so it does not go through Cp. The literal is split
    // after \x03 because a hex escape takes in every hex digit that follows: "\x03Ein" would be
    // read as \x3E and "in".
    MessageBox(host,
               "\x03"
               "Ein Name enth\x84lt\r\x03keine Ziffern !",
               kMfError | kMfOKButton);
  }
};

class Cities : public SortedListSource {
 public:
  // The names must stand in ascending order of their upper-case CP437 form, since Search stops at
  // the first one that is not smaller than the key.
  Cities()
      : names_{"Aachen",  "Berlin",      "Bonn",         "Dresden", "Essen",     Cp("Köln"),
               "Leipzig", Cp("München"), Cp("Nürnberg"), "Potsdam", "Stuttgart", "Ulm"} {}
  int Count() const override { return static_cast<int>(names_.size()); }
  // The width is ignored and the index is not checked: it must lie between 0 and Count() - 1.
  std::string Text(int index, int) const override { return names_[static_cast<size_t>(index)]; }
  // Gives the position of the first name not below the key, ignoring case. "d" passes Aachen,
  // Berlin and Bonn and yields 3 (Dresden); an empty key yields 0, and "z" yields 12, which is
  // Count() and no valid index for Text.
  int Search(std::string_view key) const override {
    int i = 0;
    while (i < Count() && Upper(names_[static_cast<size_t>(i)]) < Upper(key)) ++i;
    return i;
  }
  std::string KeyText(int index) const override { return names_[static_cast<size_t>(index)]; }

 private:
  static std::string Upper(std::string_view s) {
    std::string u(s);
    // The cast to uint8_t keeps umlaut bytes above 0x7F from turning negative where char is
    // signed.
    for (char& c : u) c = static_cast<char>(UpperCp437(static_cast<uint8_t>(c)));
    return u;
  }
  std::vector<std::string> names_;
};

// The fields follow the order in which ControlsDialog inserts the name line, check boxes, radio
// buttons, list and parameter text; change both together. name holds a length byte and up to 40
// characters, the limit given to the InputLine.
struct Record {
  uint8_t name[41];
  uint16_t kinds;
  uint16_t mode;
  ListBoxRecord list;
  const void* chosen;
};

class ControlsDialog : public Dialog {
 public:
  ControlsDialog(Program* app, Cities* cities, uint8_t* chosen)
      : Dialog(Rect(0, 0, 76, 21), "Eingabe"), app_(app), cities_(cities), chosen_(chosen) {
    options_ |= kOfCentered;
    set_help_ctx(kHcDemoDialog);
    // Insert takes ownership and returns a plain pointer. Label and History need that pointer, so
    // a control goes in before whatever refers to it.
    auto* name =
        Insert(std::make_unique<InputLine>(Rect(13, 2, 40, 3), 40, std::make_unique<NoDigits>()));
    name->set_options(name->options() | kOfValidate);
    Insert(std::make_unique<Label>(Rect(2, 2, 12, 3), "~N~ame:", name));
    // Down in the name line (or a click on the arrow) offers the names entered before.
    Insert(std::make_unique<History>(Rect(40, 2, 42, 3), name, kHistoryDemoNames));
    auto* kinds = Insert(std::make_unique<CheckBoxes>(
        Rect(3, 5, 37, 8),
        std::vector<std::string>{"Besuch", "Fax/Brief", "Muster", Cp("Gespräch"), "sonstiges"}));
    Insert(std::make_unique<Label>(Rect(2, 4, 14, 5), "~E~rgebnis", kinds));
    auto* mode = Insert(std::make_unique<RadioButtons>(
        Rect(3, 10, 21, 12), std::vector<std::string>{"streng", "erweitert"}));
    Insert(std::make_unique<Label>(Rect(2, 9, 14, 10), "~M~odus", mode));
    // Created ahead of the list, whose constructor takes the pointer to it.
    auto* bar = Insert(std::make_unique<ScrollBar>(Rect(60, 2, 61, 12)));
    list_ = Insert(std::make_unique<SortedListBox>(Rect(44, 2, 60, 12), 1, bar));
    Insert(std::make_unique<Label>(Rect(43, 1, 60, 2), "~L~iste (tippen!)", list_));
    Insert(std::make_unique<ParamText>(Rect(44, 12, 74, 13), "markiert: %s"));
    auto speed = std::make_unique<ScrollBar>(Rect(24, 11, 40, 12));
    speed->set_options(speed->options() | kOfSelectable);
    speed_ = Insert(std::move(speed));
    speed_->SetParams(8, 1, 20, 5, 1);
    Insert(std::make_unique<Label>(Rect(23, 10, 40, 11), "~G~eschwindigkeit", speed_));
    Insert(std::make_unique<StaticText>(Rect(2, 13, 42, 15),
                                        Cp("\x03"
                                           "Enter: OK, Esc: Abbruch, F1: Hilfe\r\x03"
                                           "Alt-Buchstabe springt")));
    int x = 2;
    // Captures x by reference and moves it on by the button width: six calls place buttons at 2,
    // 14, 26, 38, 50 and 62, the last ending at 74 in a dialog 76 wide. A seventh would not fit.
    auto button = [&](const char* title, uint16_t command, uint8_t flags) {
      Insert(std::make_unique<Button>(Rect(x, 15, x + 12, 17), Cp(title), command, flags));
      x += 12;
    };
    button("O~K~", kCmOK, kBfDefault);
    button("~A~bbruch", kCmCancel, kBfNormal);
    button("~H~ilfe", kCmHelp, kBfNormal);
    button("~F~arben", kCmDemoColors, kBfNormal);
    button("M~e~mo", kCmDemoMemo, kBfNormal);
    button("~W~arnung", kCmDemoMessage, kBfNormal);
    x = 2;
    Insert(
        std::make_unique<Button>(Rect(2, 17, 14, 19), Cp("~D~rucker"), kCmDemoDevice, kBfNormal));
    Insert(std::make_unique<Button>(Rect(14, 17, 26, 19), Cp("~S~hell"), kCmDemoShell, kBfNormal));
  }

  void HandleEvent(Event& e) override {
    // The base class handles the event first; the code below acts on what it leaves in e.
    Dialog::HandleEvent(e);
    if (e.what == kEvBroadcast && e.message.command == kCmListItemSelected &&
        e.message.info == list_) {
      // Stores the city as a length byte followed by its characters, without a terminator:
      // "Berlin" becomes 6 and six bytes. The buffer has 256 bytes, so a text may have at most
      // 255. DrawView then shows the new content.
      const std::string text = cities_->Text(list_->focused(), 40);
      chosen_[0] = static_cast<uint8_t>(text.size());
      std::memcpy(chosen_ + 1, text.data(), text.size());
      DrawView();
      return;
    }
    if (e.what == kEvKeyDown && e.key.code == kKeyF1) {
      ClearEvent(e);
      ShowHelp();
      return;
    }
    if (e.what != kEvCommand) return;
    switch (e.message.command) {
      case kCmHelp:
        ShowHelp();
        break;
      case kCmDemoMessage:
        MessageBox(*app_,
                   Cp("\x03"
                      "Dies ist eine Warnung.\r\x03Weiter?"),
                   kMfWarning | kMfYesButton | kMfNoButton);
        break;
      case kCmDemoColors:
        EditColors();
        break;
      case kCmDemoMemo:
        EditMemo();
        break;
      case kCmDemoDevice:
        // Asks again for as long as the prompt returns true; nothing is retried in between.
        while (CriticalErrorPrompt(*app_, "Drucker nicht bereit")) {
        }
        break;
      case kCmDemoShell: {
        // The demo is a program of its own and runs the host's interpreter directly.
        platform::RealShellProcess shell;
        platform::RealHostEnv env;
        platform::RealConsole console;
        DosShell(app_, shell, env, console);
        break;
      }
      default:
        // Leaves a command not handled here uncleared.
        return;
    }
    ClearEvent(e);
  }

 private:
  // Compiles the help text anew on each call. The window gets a pointer to the local file, so it
  // has to run modally and be gone before this method returns.
  void ShowHelp() {
    std::string binary, error;
    HelpFile file;
    if (!CompileHelp(kDemoHelp, &binary, &error) || file.Load(binary) != HelpFileStatus::kOk) {
      MessageBox(*app_,
                 "\x03Kann Hilfedatei nicht \x94"
                 "ffnen !",
                 kMfError | kMfOKButton);
      return;
    }
    // Cuts or pads the palette to kAppHelpColors - 1 characters, so that the appended help colours
    // begin at exactly that zero-based index. The size test skips this once the palette is long
    // enough.
    if (app_->palette().size() < kAppHelpColors + 7u) {
      app_->palette().resize(kAppHelpColors - 1u);
      app_->palette() += HelpPaletteEntries(app_->palette_choice());
    }
    app_->ExecuteDialog(std::make_unique<HelpWindow>(&file, GetHelpCtx(), app_->DesktopSize()),
                        nullptr);
  }

  void EditColors() {
    std::vector<ColorGroup> groups = {
        {"Desktop", {{"Desktop", 1}}},
        {Cp("Menüs"), {{"Normal", 2}, {"Gesperrt", 3}, {"Buchstabe", 4}, {"Markiert", 5}}},
        {"Dialoge",
         {{"Rahmen", 33}, {"Text", 37}, {"Knopf", 41}, {"Knopf Standard", 42}, {"Eingabe", 51}}},
    };
    // The dialog edits a copy, so any result but OK leaves the program's palette as it was. The
    // size is taken at each call, because ShowHelp may have lengthened the palette.
    std::string pal = app_->palette();
    auto d = std::make_unique<ColorDialog>(std::move(groups), pal.size(), app_->palette_choice());
    if (app_->ExecuteDialog(std::move(d), pal.data()) == kCmOK) {
      app_->palette() = pal;
      app_->Redraw();
    }
  }

  void EditMemo() {
    auto d = std::make_unique<Dialog>(Rect(4, 3, 56, 16), "Hintergrundmuster");
    auto* memo = d->Insert(std::make_unique<Memo>(Rect(2, 2, 35, 12), nullptr, nullptr, 1024));
    d->Insert(std::make_unique<Label>(Rect(2, 1, 12, 2), "~M~uster:", memo));
    d->Insert(std::make_unique<Button>(Rect(38, 6, 50, 8), "O~K~", kCmOK, kBfDefault));
    d->Insert(std::make_unique<Button>(Rect(38, 10, 50, 12), "~A~bbruch", kCmCancel, kBfNormal));
    app_->ExecuteDialog(std::move(d), memo_data_.data());
  }

  Program* app_;
  Cities* cities_;
  uint8_t* chosen_;
  SortedListBox* list_ = nullptr;
  ScrollBar* speed_ = nullptr;
  // Holds two bytes more than the limit of 1024 passed to Memo in EditMemo; the two numbers belong
  // together. As a member it outlives each memo dialog, and it goes with the ControlsDialog.
  std::vector<uint8_t> memo_data_ = std::vector<uint8_t>(2 + 1024, 0);
};

}  // namespace

uint16_t RunControlsDialog(Program* app, std::string* name) {
  // Both statics survive the call, and every call works on the same buffer.
  static Cities cities;
  static uint8_t chosen[256] = {};
  Record rec{};
  rec.mode = 1;
  rec.list = {&cities, 0};
  rec.chosen = chosen;
  // Puts the city at index 0, the index also given in rec.list, into the buffer, so the parameter
  // text has content before the first selection arrives: 6 and "Aachen".
  const std::string first = cities.Text(0, 40);
  chosen[0] = static_cast<uint8_t>(first.size());
  std::memcpy(chosen + 1, first.data(), first.size());
  const uint16_t result =
      app->ExecuteDialog(std::make_unique<ControlsDialog>(app, &cities, chosen), &rec);
  // The length comes from the first byte, so no terminator is needed. After any other command
  // *name stays untouched.
  if (result == kCmOK) name->assign(reinterpret_cast<const char*>(rec.name + 1), rec.name[0]);
  return result;
}

}  // namespace demo
