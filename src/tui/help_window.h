// The help window: shows a topic of the help file for a help context, scrolls it with the keys,
// the mouse and its scroll bars, and follows cross-references (Tab and Shift-Tab choose one,
// Enter or a double click follows it, Backspace goes back). A context without a topic shows
// "No help available in this context.". Its colours are the application palette's entries 128
// to 135 (frame passive, frame active, frame icons, scroll bar page, scroll bar controls, text,
// cross-reference, chosen cross-reference); HelpPaletteEntries gives standard values for them.
#ifndef FRISTWARTE_TUI_HELP_WINDOW_H_
#define FRISTWARTE_TUI_HELP_WINDOW_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tui/help_file.h"
#include "tui/scroll_bar.h"
#include "tui/window.h"

namespace tui {

constexpr uint8_t kAppHelpColors = 128;  // the first of the help window's 8 palette entries
constexpr char kNoHelpText[] = "No help available in this context.";

// The 8 palette entries of the help window for a palette choice.
std::string HelpPaletteEntries(PaletteChoice choice);

class HelpViewer : public View {
 public:
  // The file must outlive the viewer; the scroll bars belong to the same window.
  HelpViewer(const Rect& bounds, ScrollBar* h_bar, ScrollBar* v_bar, const HelpFile* file,
             uint16_t context);

  // Shows the topic of another context from its start (the previous one is kept for Backspace).
  void SwitchTo(uint16_t context);
  const HelpTopic* topic() const { return topic_; }
  const std::vector<std::string>& lines() const { return lines_; }
  int selected_ref() const { return selected_; }
  Point delta() const { return delta_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

 private:
  void Show(uint16_t context);
  void SelectRef(int index);
  void ScrollTo(int x, int y);
  int RefAt(Point local) const;
  const std::vector<HelpCrossRef>& refs() const;

  const HelpFile* file_;
  ScrollBar* h_bar_;
  ScrollBar* v_bar_;
  const HelpTopic* topic_ = nullptr;
  std::vector<std::string> lines_;
  std::vector<uint16_t> history_;
  uint16_t context_ = 0;
  int selected_ = -1;
  Point delta_;
};

class HelpWindow : public Window {
 public:
  // Sized to the desktop of this size (at most 78 x 20; nullopt: that size) and centred when
  // inserted.
  HelpWindow(const HelpFile* file, uint16_t context, std::optional<Point> desktop);

  HelpViewer* viewer() const { return viewer_; }
  Palette GetPalette() const override;
  void HandleEvent(Event& event) override;

 private:
  HelpViewer* viewer_ = nullptr;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_HELP_WINDOW_H_
