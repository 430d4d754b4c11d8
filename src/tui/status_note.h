// A note over the status line while the program works for a long time without looking at its
// input (printing a long list, say), so that the screen does not stand still without a word. It
// is shown, and the screen sent, when the note is made; it goes when the note is destroyed.
#ifndef FRISTWARTE_TUI_STATUS_NOTE_H_
#define FRISTWARTE_TUI_STATUS_NOTE_H_

#include <string>
#include <string_view>

#include "tui/dialog_host.h"
#include "tui/view.h"

namespace tui {

// The line drawn over the status line.
class StatusNoteLine : public View {
 public:
  StatusNoteLine(const Rect& bounds, std::string_view text);
  void Draw(Canvas& canvas) override;
  Palette GetPalette() const override;

 private:
  std::string text_;
};

class StatusNote {
 public:
  // text: CP437, shown over the host's status line; the host must outlive the note.
  StatusNote(DialogHost& host, std::string_view text);
  ~StatusNote();
  StatusNote(const StatusNote&) = delete;
  StatusNote& operator=(const StatusNote&) = delete;

 private:
  DialogHost& host_;
  View* line_ = nullptr;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_STATUS_NOTE_H_
