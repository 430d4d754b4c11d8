// Windows and dialogs: groups with a frame that shows the title, the window number and the close
// and zoom icons. A window can be moved by dragging its title line (or with the arrow keys after
// kCmResize, Ctrl-F5), resized at its lower right corner, zoomed and closed. A dialog is a gray
// window for modal use: Esc cancels, Enter asks the default button, and OK, Cancel, Yes and No end
// its modal loop once its views are valid for that command (Cancel checks nothing).
#ifndef FRISTWARTE_TUI_WINDOW_H_
#define FRISTWARTE_TUI_WINDOW_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/group.h"

namespace tui {

enum WindowFlag : uint8_t {
  kWfMove = 0x01,
  kWfGrow = 0x02,
  kWfClose = 0x04,
  kWfZoom = 0x08,
};

constexpr int kWnNoNumber = 0;

class Window : public Group {
 public:
  // title: CP437; number: 1 to 9 is shown in the frame and selects the window with Alt-digit.
  Window(const Rect& bounds, std::string_view title, int number);

  const std::string& title() const { return title_; }
  void set_title(std::string_view title);
  int number() const { return number_; }
  uint8_t flags() const { return flags_; }
  void set_flags(uint8_t flags) { flags_ = flags; }
  // kAppBlueWindow (the default), kAppCyanWindow or kAppGrayWindow.
  void set_palette_base(uint8_t base) { palette_base_ = base; }
  Palette GetPalette() const override;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(uint16_t flag, bool enable) override;
  void SizeLimits(Point* min, Point* max) const override;
  // Any change of the bounds but FitInto's makes the window's own size.
  void ChangeBounds(const Rect& bounds) override;
  // A window follows its owner's size by FitInto, not by its grow mode.
  void OwnerResized(Point delta, const Rect& window_area) override;
  // Keeps the window inside the area (in its owner's coordinates): moved as far as needed, and
  // shrunk only where the area is smaller than the window; where there is room it has its own
  // size again.
  void FitInto(const Rect& area);
  Point own_size() const { return own_size_; }

  // Closes the window if Valid(kCmClose): a modal one ends its loop with kCmCancel, another is
  // removed from its owner and destroyed. REQUIRES for the latter: nothing refers to it after.
  virtual void Close();
  // Toggles between the owner's whole extent and the previous bounds.
  void Zoom();

 protected:
  // Draws the frame and fills the interior with the frame colour.
  void DrawFrame(Canvas& canvas);
  enum class Drag { kMove, kResize };
  // Follows the mouse while a button is held: kMove moves the window, kResize sizes it by its
  // lower right corner.
  void DragWithMouse(Event& event, Drag drag);
  // Moves (arrows) and sizes (Shift+arrows) with the keyboard until Enter or Esc.
  void MoveWithKeyboard();

 private:
  std::string title_;
  int number_;
  uint8_t flags_ = kWfMove | kWfGrow | kWfClose | kWfZoom;
  uint8_t palette_base_ = kAppBlueWindow;
  Rect zoom_rect_;
  Point own_size_;
  bool fitting_ = false;
};

class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string_view title);

  // kAppGrayDialog (the default), kAppBlueDialog or kAppCyanDialog.
  void set_dialog_palette(uint8_t base) { dialog_base_ = base; }
  Palette GetPalette() const override;
  void HandleEvent(Event& event) override;
  bool Valid(uint16_t command) override;
  void Close() override;

 private:
  uint8_t dialog_base_ = kAppGrayDialog;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_WINDOW_H_
