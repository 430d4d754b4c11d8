// For the controls' tests: an application on the stand-in terminal, a centred dialog to put the
// controls into, and a view that counts the broadcasts reaching the dialog. A test of what a
// dialog function does with the answers, and not of the screen, needs no application: it hands
// the function a ScriptedDialogHost (testing/scripted_dialog_host.h).
#ifndef FRISTWARTE_TESTING_DIALOG_FIXTURE_H_
#define FRISTWARTE_TESTING_DIALOG_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/fake_terminal.h"
#include "tui/command_set.h"
#include "tui/program.h"
#include "tui/window.h"

namespace tui {

// Counts the broadcasts of one command and remembers the last info.
class BroadcastCounter : public View {
 public:
  explicit BroadcastCounter(uint16_t command) : View(Rect(0, 0, 0, 0)), command_(command) {}
  void HandleEvent(Event& e) override {
    if (e.what == kEvBroadcast && e.message.command == command_) {
      ++count;
      last_info = e.message.info;
    }
  }
  int count = 0;
  void* last_info = nullptr;

 private:
  uint16_t command_;
};

// The members are public so that tables of cases can script through a fixture pointer.
class DialogFixture : public ::testing::Test {
 public:
  DialogFixture() : app_(&term_) { app_.Initialize(); }

  // A dialog of this size, centred on the 80x23 desktop: its left column is (80 - w) / 2 and
  // its top row 1 + (23 - h) / 2 on the screen.
  std::unique_ptr<Dialog> MakeDialog(int w, int h, const std::string& title = "Test") {
    auto d = std::make_unique<Dialog>(Rect(0, 0, w, h), title);
    d->set_options(d->options() | kOfCentered);
    left_ = (80 - w) / 2;
    top_ = 1 + (23 - h) / 2;
    return d;
  }
  // The screen text of a row of the dialog, from column x of the dialog, width columns.
  std::string Row(int x, int y, int width) const { return term_.Text(left_ + x, top_ + y, width); }
  uint8_t Attr(int x, int y) const { return term_.AttrAt(left_ + x, top_ + y); }
  void ClickAt(int x, int y) { term_.Click(left_ + x, top_ + y); }

  fwtest::FakeTerminal term_;
  Program app_;
  int left_ = 0;
  int top_ = 0;
};

}  // namespace tui

#endif  // FRISTWARTE_TESTING_DIALOG_FIXTURE_H_
