// The colour-selection dialog: the user picks a group of palette entries and an item in it, then
// its foreground and background colour (or, on a screen without colours, one of the monochrome
// attributes); a sample text shows the result. Its data is the palette itself (the application
// palette's bytes), so that OK writes the chosen colours back and Cancel changes nothing.
#ifndef FRISTWARTE_TUI_COLOR_DIALOG_H_
#define FRISTWARTE_TUI_COLOR_DIALOG_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tui/cluster.h"
#include "tui/list_box.h"
#include "tui/window.h"

namespace tui {

struct ColorItem {
  std::string name;  // CP437
  uint8_t index;     // 1-based index into the palette
};

struct ColorGroup {
  std::string name;
  std::vector<ColorItem> items;
};

// Broadcasts of the colour selectors (info: the selector).
constexpr uint16_t kCmColorForegroundChanged = 71;
constexpr uint16_t kCmColorBackgroundChanged = 72;
constexpr uint16_t kCmColorSet = 73;

// The monochrome attributes offered in place of the colours.
constexpr uint8_t kMonoAttributes[] = {0x07, 0x0F, 0x01, 0x70};

// A grid of colour swatches: 16 foreground colours (4 x 4) or 8 background colours (4 x 2).
class ColorSelector : public View {
 public:
  enum class Kind { kForeground, kBackground };
  ColorSelector(const Rect& bounds, Kind kind);

  int color() const { return color_; }
  // Marks a colour without announcing it.
  void set_color(int color);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  void Choose(int color);
  int count() const { return kind_ == Kind::kForeground ? 16 : 8; }

  Kind kind_;
  int color_ = 0;
};

class ColorDialog : public Dialog {
 public:
  // palette_size: the number of palette bytes the data holds. Item indexes beyond it are shown
  // but left unchanged. Without colours (choice) the attributes are chosen from the monochrome
  // ones.
  ColorDialog(std::vector<ColorGroup> groups, size_t palette_size, PaletteChoice choice);
  ~ColorDialog() override;

  const std::string& palette() const { return palette_; }
  // The palette index of the item being edited (0 without items).
  uint8_t current_index() const;

  void HandleEvent(Event& event) override;
  size_t DataSize() const override { return palette_.size(); }
  void GetData(void* record) const override;
  void SetData(const void* record) override;

 private:
  class GroupSource;
  class ItemSource;
  class MonoButtons;
  void ShowItem();
  void SetAttribute(uint8_t attr);

  std::vector<ColorGroup> groups_;
  std::string palette_;
  std::unique_ptr<GroupSource> group_source_;
  std::unique_ptr<ItemSource> item_source_;
  ListBox* group_list_ = nullptr;
  ListBox* item_list_ = nullptr;
  ColorSelector* foreground_ = nullptr;
  ColorSelector* background_ = nullptr;
  MonoButtons* mono_ = nullptr;
  View* sample_ = nullptr;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_COLOR_DIALOG_H_
