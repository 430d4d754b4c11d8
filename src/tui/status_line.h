// The status line: the last screen line, with items that show a text (with "~" marks), answer a
// key and send a command. Items without text are invisible keys. Which items show depends on the
// help context in force: each definition covers a range of contexts. An item whose command is
// disabled is greyed and neither its key nor a click sends it. The application gives the status
// line every key (and every click on it) before anything else sees them, also in modal dialogs.
#ifndef FRISTWARTE_TUI_STATUS_LINE_H_
#define FRISTWARTE_TUI_STATUS_LINE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/view.h"

namespace tui {

struct StatusItem {
  std::string text;       // CP437 with "~" marks; empty for an invisible key
  uint16_t key_code = 0;  // 0 for none
  uint16_t command = 0;
};

struct StatusDef {
  uint16_t min_ctx = 0;
  uint16_t max_ctx = 0xFFFF;
  std::vector<StatusItem> items;
};

// The usual invisible keys: Alt-X quit, F10 menu, Alt-F3 close, F5 zoom, Ctrl-F5 resize,
// F6 next window, Shift-F6 previous window.
std::vector<StatusItem> StandardStatusKeys();

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

  // Replaces the definitions, as when an item's text changes its width.
  void SetDefs(std::vector<StatusDef> defs);
  // The items shown for a help context (an empty list when no definition covers it).
  const std::vector<StatusItem>& ItemsFor(uint16_t ctx) const;
  // The first column of the item (counting visible items only), or -1.
  int ItemColumn(uint16_t ctx, int index) const;
  // A hint shown after the items for the context; the base shows none.
  virtual std::string Hint(uint16_t ctx) const;
  // A notice (CP437) shown over the whole line instead of the items until the next key press,
  // which the line then handles as usual.
  void ShowNotice(std::string text);
  const std::string& notice() const { return notice_; }

  void Draw(Canvas& canvas) override;
  // Turns a key of an item into its command; follows a click on an item and sends its command
  // when the button is released over it.
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

 private:
  uint16_t Context() const;
  int ItemAt(int x) const;

  std::vector<StatusDef> defs_;
  int pressed_ = -1;
  std::string notice_;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_STATUS_LINE_H_
