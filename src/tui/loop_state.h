// What the views of one tree share with the event loop that runs them: the request to render the
// screen again, the end of the terminal's input, the modal views, the palette choice, the enabled
// commands, the input lines' histories and the bell. The program owns one and its views reach it
// through their owners (View::loop()), as their events travel; a view that is not inserted
// reaches none.
#ifndef FRISTWARTE_TUI_LOOP_STATE_H_
#define FRISTWARTE_TUI_LOOP_STATE_H_

#include <vector>

#include "platform/terminal.h"
#include "tui/command_set.h"
#include "tui/history_store.h"
#include "tui/palette.h"

namespace tui {

class View;

class LoopState {
 public:
  // The terminal rings the bell; it is not owned and may be nullptr (no bell).
  explicit LoopState(platform::Terminal* terminal = nullptr,
                     PaletteChoice choice = PaletteChoice::kColor)
      : terminal_(terminal), choice_(choice) {}

  // The screen is rendered again when no event waits after something asked for it.
  void RequestScreenUpdate() { screen_update_ = true; }
  // True once after a request; the loop asks before it waits for input.
  bool TakeScreenUpdate() {
    const bool update = screen_update_;
    screen_update_ = false;
    return update;
  }

  // Set when the terminal's input has ended for good; every modal loop then ends.
  bool input_ended() const { return input_ended_; }
  void set_input_ended(bool ended) { input_ended_ = ended; }

  // The modal views, innermost last: EndModal of any view ends the innermost one's loop.
  View* TopModal() const { return modal_.empty() ? nullptr : modal_.back(); }
  void PushModal(View* view) { modal_.push_back(view); }
  void PopModal() {
    if (!modal_.empty()) modal_.pop_back();
  }

  // Chosen by the screen the terminal offers; read by views whose looks differ without colours.
  PaletteChoice palette_choice() const { return choice_; }
  void set_palette_choice(PaletteChoice choice) { choice_ = choice; }

  EnabledCommands& commands() { return commands_; }
  const EnabledCommands& commands() const { return commands_; }
  HistoryStore& history() { return history_; }
  const HistoryStore& history() const { return history_; }

  void Beep() {
    if (terminal_ != nullptr) terminal_->Beep();
  }

 private:
  platform::Terminal* terminal_;
  PaletteChoice choice_;
  bool screen_update_ = true;
  bool input_ended_ = false;
  std::vector<View*> modal_;
  EnabledCommands commands_;
  HistoryStore history_;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_LOOP_STATE_H_
