// Scroll bars, vertical (one column wide) or horizontal: a value within a range, moved by the
// arrows at the ends (arrow step), by clicks on the track (page step), by dragging the indicator
// and, when the bar itself has the focus, by the keyboard. Every change of the value is told to
// the owner with the broadcast kCmScrollBarChanged; a press on the bar with kCmScrollBarClicked.
#ifndef FRISTWARTE_TUI_SCROLL_BAR_H_
#define FRISTWARTE_TUI_SCROLL_BAR_H_

#include "tui/view.h"

namespace tui {

// The parts of a scroll bar a mouse press can hit.
enum class ScrollPart { kArrowBack, kArrowForward, kPageBack, kPageForward, kIndicator, kNone };

class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds);

  int value() const { return value_; }
  int min() const { return min_; }
  int max() const { return max_; }
  int page_step() const { return page_step_; }
  int arrow_step() const { return arrow_step_; }
  bool vertical() const { return size_.x == 1; }

  // Sets all parameters; the value is kept within [min, max] (max below min counts as min). A
  // changed value is drawn and broadcast.
  void SetParams(int value, int min, int max, int page_step, int arrow_step);
  void SetValue(int value);
  void SetRange(int min, int max);
  void SetStep(int page_step, int arrow_step);

  // The indicator's position along the bar (1 .. length - 2).
  int IndicatorPos() const;
  ScrollPart PartAt(Point local) const;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

 private:
  int Length() const { return vertical() ? size_.y : size_.x; }
  int StepOf(ScrollPart part) const;
  int ValueAtPos(int pos) const;
  bool HandleKey(uint16_t code);

  int value_ = 0;
  int min_ = 0;
  int max_ = 0;
  int page_step_ = 1;
  int arrow_step_ = 1;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_SCROLL_BAR_H_
