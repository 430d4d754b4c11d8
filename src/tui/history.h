// History lists of input lines: the texts entered into input lines, remembered per history id in
// the running program's store, and the small button right of a line that drops down the earlier
// texts of its id, most recent first, so that one of them can be taken into the line again. Several
// lines (also in different dialogs) may share one id.
#ifndef FRISTWARTE_TUI_HISTORY_H_
#define FRISTWARTE_TUI_HISTORY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tui/history_store.h"
#include "tui/input_line.h"
#include "tui/list_viewer.h"
#include "tui/window.h"

namespace tui {

// The list inside the drop-down window: the texts of one id in the store (not owned; nullptr
// shows none).
class HistoryViewer : public ListViewer {
 public:
  HistoryViewer(const Rect& bounds, ScrollBar* v_bar, const HistoryStore* store, uint8_t id);
  std::string GetText(int item, int max_chars) const override;

 private:
  const HistoryStore* store_;
  uint8_t id_;
};

// The drop-down window: a framed list of the texts of an id with its scroll bar on the right
// side of the frame. Enter, Space or a double click ends it with kCmOK, Esc, the close icon or a
// click outside with kCmCancel.
class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, const HistoryStore* store, uint8_t id);

  // The text of the focused entry.
  std::string Selection() const;
  HistoryViewer* viewer() const { return viewer_; }

  Palette GetPalette() const override;
  void HandleEvent(Event& event) override;

 private:
  HistoryViewer* viewer_ = nullptr;
};

// The history button, placed right of its input line in the same dialog (one cell: the arrow;
// two: the arrow and the right side; three or more: the arrow between its sides). A click on it,
// or the Down arrow while the line has the focus, drops the list down below the line. The line's
// text is recorded when the line loses the focus, when the list is opened, and when the dialog
// is closed with OK; texts the line's validator refuses are not recorded.
class History : public View {
 public:
  // REQUIRES: link is a view of the same owner and outlives this button.
  History(const Rect& bounds, InputLine* link, uint8_t id);

  InputLine* link() const { return link_; }
  uint8_t id() const { return id_; }

  // Records the line's text, then runs the drop-down window modally in the owner; on kCmOK the
  // chosen text replaces the line's text. With nothing recorded under the id it only beeps.
  void Open();

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  // Closing with OK records the line's text (the dialog asks every view before it ends).
  bool Valid(uint16_t command) override;
  Palette GetPalette() const override;

 private:
  void RecordLink();
  // The store of the program this button runs in (nullptr outside one), and its texts of the id.
  const HistoryStore* Store() const;
  int Count() const;
  // Where the drop-down goes in the owner: below the line, or above when too little room is left.
  Rect DropDownBounds() const;

  InputLine* link_;
  uint8_t id_;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_HISTORY_H_
