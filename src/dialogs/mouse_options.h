// "Maus-Optionen" (menu "Ma~u~s"): the double-click speed on a scroll bar, live while the dialog
// is open and tried out on a click tester, and the swapped mouse buttons.
#ifndef FRISTWARTE_DIALOGS_MOUSE_OPTIONS_H_
#define FRISTWARTE_DIALOGS_MOUSE_OPTIONS_H_

#include <cstdint>
#include <memory>

#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"
#include "tui/window.h"

namespace dialogs {

inline constexpr uint16_t kHcMouseOptions = 45;

// A scale text that switches to the highlighted label colour at every double click, so the user
// can try the double-click speed.
class ClickTester : public tui::StaticText {
 public:
  ClickTester(const tui::Rect& bounds, std::string_view text);
  bool clicked() const { return clicked_; }
  void HandleEvent(tui::Event& event) override;
  void Draw(tui::Canvas& canvas) override;
  tui::Palette GetPalette() const override;

 private:
  bool clicked_ = false;
};

// The dialog's data record: the check box "~T~asten vertauschen".
struct MouseOptionsData {
  uint16_t swap_buttons = 0;
};

class MouseDialog : public tui::Dialog {
 public:
  // The settings are the program's (not owned; it outlives the dialog).
  explicit MouseDialog(tui::Program& program);
  // Cancel puts the double-click delay back; a moved scroll bar sets it at once.
  void HandleEvent(tui::Event& event) override;
  tui::ScrollBar* scroll_bar() const { return scroll_bar_; }
  uint16_t saved_delay() const { return saved_delay_; }

 private:
  tui::Program* program_;
  tui::ScrollBar* scroll_bar_ = nullptr;
  uint16_t saved_delay_ = 0;
};

// Runs the dialog in the program. On OK the button-swap setting takes the check box and true is
// returned (the caller stores the settings); otherwise the delay is as it was before and false
// is returned.
bool EditMouseOptions(tui::Program& program);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_MOUSE_OPTIONS_H_
