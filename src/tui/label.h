// The label of a dialog control: a text with a hot-key mark, linked to the control it names.
// Its hot key (Alt with the letter, or the letter alone when the focused control leaves it) and a
// click on it focus the linked control; it is shown highlighted while that control has the focus.
#ifndef FRISTWARTE_TUI_LABEL_H_
#define FRISTWARTE_TUI_LABEL_H_

#include <string>
#include <string_view>

#include "tui/view.h"

namespace tui {

class Label : public View {
 public:
  // REQUIRES: link (may be nullptr) lives in the same group as long as the label.
  Label(const Rect& bounds, std::string_view text, View* link);

  View* link() const { return link_; }
  bool light() const { return light_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

 private:
  void FocusLink(Event& event);

  std::string text_;
  View* link_;
  bool light_ = false;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_LABEL_H_
