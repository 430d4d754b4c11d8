// The desktop: the area between menu bar and status line that holds the windows, with a
// background view behind them all. The background can be replaced (the program's patterned
// background takes its place); it grows with the desktop's right and bottom edges.
#ifndef FRISTWARTE_TUI_DESKTOP_H_
#define FRISTWARTE_TUI_DESKTOP_H_

#include <memory>

#include "tui/group.h"

namespace tui {

// Fills its area with one character in the desktop colour (entry 1 of the application palette).
class Background : public View {
 public:
  explicit Background(const Rect& bounds, uint8_t pattern = 0xB0);
  void Draw(Canvas& canvas) override;
  Palette GetPalette() const override;

 private:
  uint8_t pattern_;
};

class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);

  View* background() const { return background_; }
  // Puts a new background behind everything and returns the old one (nullptr if none).
  std::unique_ptr<View> ReplaceBackground(std::unique_ptr<View> background);

  // F6 and Shift-F6 cycle through the windows.
  void HandleEvent(Event& event) override;

 private:
  View* background_ = nullptr;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_DESKTOP_H_
