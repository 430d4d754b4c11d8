// The critical-error prompt for device errors (a printer that is not ready, say): the message
// and "~Enter~ Wiederholen  ~Esc~ Abbrechen" take the status line until the user answers with Enter
// (retry) or Esc (cancel); then the status line is back.
#ifndef FRISTWARTE_TUI_CRITICAL_ERROR_H_
#define FRISTWARTE_TUI_CRITICAL_ERROR_H_

#include <string>
#include <string_view>

#include "tui/dialog_host.h"
#include "tui/view.h"

namespace tui {

// German like every other text of the program.
constexpr char kCriticalErrorPrompt[] = "~Enter~ Wiederholen  ~Esc~ Abbrechen";

// The line shown over the status line while the prompt waits.
class CriticalErrorLine : public View {
 public:
  CriticalErrorLine(const Rect& bounds, std::string_view message);
  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;
  // Runs modally; the base view's Execute would return at once.
  uint16_t Execute() override;

 private:
  std::string message_;
  uint16_t answer_ = 0;
};

// Shows the prompt with the message (CP437) over the host's status line and waits. True for Enter
// (retry), false for Esc and for the end of input.
bool CriticalErrorPrompt(DialogHost& host, std::string_view message);

}  // namespace tui

#endif  // FRISTWARTE_TUI_CRITICAL_ERROR_H_
