// A dialogs' host without a program, terminal or screen: every dialog that a dialog function runs
// in it is answered by the test's script, in order, and written down (its title and texts), so
// that a test of what a dialog function does with the answers builds only the function's own
// data. A dialog the script has no answer for fails the test, and so does an answer left over.
#ifndef FRISTWARTE_TESTING_SCRIPTED_DIALOG_HOST_H_
#define FRISTWARTE_TESTING_SCRIPTED_DIALOG_HOST_H_

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tui/dialog_host.h"
#include "tui/events.h"
#include "tui/group.h"
#include "tui/static_text.h"
#include "tui/window.h"

namespace fwtest {

class ScriptedDialogHost : public tui::DialogHost {
 public:
  // What the user does in a dialog before it ends: the views are set from the data record
  // already, and on kCmOK the record is read back from them afterwards, as the program does.
  using Act = std::function<void(tui::View& dialog)>;

  ~ScriptedDialogHost() override {
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " answers of the script were not asked for";
  }

  // The next dialog (or prompt over the status line) ends with the command, after act.
  void Then(uint16_t command, Act act = nullptr) { answers_.push_back({command, std::move(act)}); }

  // Each dialog run so far: its title, then its texts, one per line ("Fehler|Kunde bereits...").
  const std::vector<std::string>& shown() const { return shown_; }
  // How many views were shown over the status line and are still there.
  int on_top() const { return static_cast<int>(on_top_.size()); }
  int redraws() const { return redraws_; }

  uint16_t ExecuteDialog(std::unique_ptr<tui::View> view, void* data) override {
    if (view == nullptr) return tui::kCmCancel;
    if (data != nullptr) view->SetData(data);
    const uint16_t answer = Answer(*view);
    if (answer == tui::kCmOK && data != nullptr) view->GetData(data);
    return answer;
  }
  std::optional<tui::Point> DesktopSize() const override { return tui::Point{80, 23}; }
  tui::PaletteChoice palette_choice() const override { return tui::PaletteChoice::kColor; }
  void Redraw() override { ++redraws_; }
  tui::Rect StatusLineRow() const override { return tui::Rect(0, 24, 80, 25); }
  uint16_t ExecuteOnTop(std::unique_ptr<tui::View> view) override {
    return view != nullptr ? Answer(*view) : tui::kCmCancel;
  }
  tui::View* ShowOnTop(std::unique_ptr<tui::View> view) override {
    on_top_.push_back(std::move(view));
    return on_top_.back().get();
  }
  void RemoveFromTop(tui::View* view) override {
    std::erase_if(on_top_, [view](const std::unique_ptr<tui::View>& v) { return v.get() == view; });
  }

 private:
  struct Step {
    uint16_t command;
    Act act;
  };

  uint16_t Answer(tui::View& view) {
    shown_.push_back(Describe(view));
    if (answers_.empty()) {
      ADD_FAILURE() << "a dialog the script does not answer: " << shown_.back();
      return tui::kCmCancel;
    }
    Step step = std::move(answers_.front());
    answers_.pop_front();
    if (step.act) step.act(view);
    return step.command;
  }

  static std::string Describe(const tui::View& view) {
    std::string text;
    if (const auto* w = dynamic_cast<const tui::Window*>(&view)) text = w->title();
    if (const auto* g = dynamic_cast<const tui::Group*>(&view)) {
      for (const tui::View* v : g->views()) {
        if (const auto* s = dynamic_cast<const tui::StaticText*>(v))
          text.append("|").append(s->GetText());
      }
    }
    return text;
  }

  std::deque<Step> answers_;
  std::vector<std::string> shown_;
  std::vector<std::unique_ptr<tui::View>> on_top_;
  int redraws_ = 0;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_SCRIPTED_DIALOG_HOST_H_
