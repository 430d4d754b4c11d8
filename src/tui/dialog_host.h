// The part of the running program that a dialog function needs: running a dialog modally with
// its data record, the size message boxes are fit to, the palette choice, a full redraw, and a
// line over the status line (a note while work runs long, the critical-error prompt). The
// program is one (tui/program.h); a test hands in a stand-in that answers the dialogs itself.
#ifndef FRISTWARTE_TUI_DIALOG_HOST_H_
#define FRISTWARTE_TUI_DIALOG_HOST_H_

#include <cstdint>
#include <memory>
#include <optional>

#include "tui/geometry.h"
#include "tui/palette.h"

namespace tui {

class View;

class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // Runs a dialog (or any view) modally on the desktop: with data, its views are set from the
  // record first, and the record is written back only when it ends with kCmOK. The view is
  // destroyed afterwards. Returns the ending command (kCmCancel for no view).
  virtual uint16_t ExecuteDialog(std::unique_ptr<View> view, void* data) = 0;
  // The size of the desktop that dialogs are centred on; nullopt when there is none.
  virtual std::optional<Point> DesktopSize() const = 0;
  virtual PaletteChoice palette_choice() const = 0;
  // Sends every cell again at the next update.
  virtual void Redraw() = 0;

  // The bottom row of the screen, where the status line stands.
  virtual Rect StatusLineRow() const = 0;
  // Runs a view modally in front of everything at its own bounds and removes it. Returns the
  // ending command.
  virtual uint16_t ExecuteOnTop(std::unique_ptr<View> view) = 0;
  // Shows a view in front of everything and sends the screen at once, for work that does not
  // look at its input for a while; RemoveFromTop takes it away again.
  virtual View* ShowOnTop(std::unique_ptr<View> view) = 0;
  virtual void RemoveFromTop(View* view) = 0;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_DIALOG_HOST_H_
