/*
 * Edits a working copy of a palette, one attribute byte at a time. Choosing a group puts its items
 * into the second list; choosing an item makes ShowItem load its attribute into the selectors. In
 * the other direction, a selector broadcasts the user's choice, HandleEvent merges it into the old
 * attribute, and SetAttribute stores the byte and redraws the sample. SetData fills the copy and
 * GetData hands it back, so the caller's palette stays untouched in between.
 */
#include "tui/color_dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "tui/button.h"
#include "tui/group.h"
#include "tui/keys.h"
#include "tui/label.h"
#include "tui/scroll_bar.h"

namespace tui {
namespace {

constexpr uint8_t kSwatch = 0xDB;  // █
constexpr uint8_t kMark = 0x08;    // ◘ on the chosen colour
// Three cells leave a middle one for the mark. Four swatches make 12 columns, the width of the
// selectors' bounds in ColorDialog.
constexpr int kSwatchWidth = 3;
constexpr int kColumns = 4;

// Shows a sample text in the attribute being edited (a raw attribute, not a palette colour).
class ColorSample : public View {
 public:
  ColorSample(const Rect& bounds, const std::string* palette, const ColorDialog* dialog)
      : View(bounds), palette_(palette), dialog_(dialog) {}
  void Draw(Canvas& c) override {
    const uint8_t index = dialog_->current_index();
    // Indexes are 1-based, so entry 3 is byte 2. 0 (no item) and entries beyond the palette show
    // the error attribute.
    const uint8_t attr = index >= 1 && index <= palette_->size()
                             ? static_cast<uint8_t>((*palette_)[index - 1u])
                             : kErrorAttribute;
    for (int y = 0; y < size_.y; ++y) {
      for (int x = 0; x < size_.x; ++x) c.Put(x, y, "Text "[x % 5], attr);
    }
  }

 private:
  // Draw reads the current byte through these pointers, so after a change a redraw is enough.
  const std::string* palette_;
  const ColorDialog* dialog_;
};

}  // namespace

class ColorDialog::GroupSource : public ListSource {
 public:
  explicit GroupSource(const std::vector<ColorGroup>* groups) : groups_(groups) {}
  int Count() const override { return static_cast<int>(groups_->size()); }
  std::string Text(int index, int) const override {
    return (*groups_)[static_cast<size_t>(index)].name;
  }

 private:
  const std::vector<ColorGroup>* groups_;
};

class ColorDialog::ItemSource : public ListSource {
 public:
  // Points into the dialog's groups_, or is null while no group is chosen; Count is then 0, and
  // Text must not be called.
  const std::vector<ColorItem>* items = nullptr;
  int Count() const override { return items ? static_cast<int>(items->size()) : 0; }
  std::string Text(int index, int) const override {
    return (*items)[static_cast<size_t>(index)].name;
  }
};

// The monochrome attributes as radio buttons that tell the dialog of every change.
class ColorDialog::MonoButtons : public RadioButtons {
 public:
  using RadioButtons::RadioButtons;
  void Press(int item) override {
    // The value has to be set before the broadcast, because the dialog reads it while handling the
    // message.
    RadioButtons::Press(item);
    Message(owner_, kEvBroadcast, kCmColorSet, this);
  }
  // Moving with the arrows goes through Press too, so it announces the change just as a click
  // does.
  void MovedTo(int item) override { Press(item); }
};

ColorSelector::ColorSelector(const Rect& bounds, Kind kind) : View(bounds), kind_(kind) {
  options_ |= kOfSelectable | kOfFirstClick | kOfFramed;
  state_ |= kSfCursorVisible;
}

// Sends no broadcast: ShowItem calls this to display an attribute, and an announcement would write
// it straight back into the palette.
void ColorSelector::set_color(int color) {
  color_ = std::clamp(color, 0, count() - 1);
  DrawView();
}

void ColorSelector::Draw(Canvas& c) {
  c.Fill(GetExtent(), ' ', 0x70);
  for (int i = 0; i < count(); ++i) {
    const int x = (i % kColumns) * kSwatchWidth;
    const int y = i / kColumns;
    const uint8_t attr = static_cast<uint8_t>(i);
    c.FillRow(x, y, kSwatchWidth, kSwatch, attr);
    if (i == color_) {
      // Attribute 0 is black on black and would hide the mark, so colour 0 gets a visible one.
      c.Put(x + 1, y, kMark, i == 0 ? 0x70 : attr);
      SetCursor(x + 1, y);
    }
  }
}

void ColorSelector::Choose(int color) {
  if (color < 0 || color >= count()) return;
  // Stored before the broadcast, since the dialog fetches it with color() in its handler.
  color_ = color;
  DrawView();
  Message(owner_, kEvBroadcast,
          kind_ == Kind::kForeground ? kCmColorForegroundChanged : kCmColorBackgroundChanged, this);
}

void ColorSelector::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == kEvMouseDown) {
    do {
      const Point p = MakeLocal(event.mouse.where);
      // Without the limit on x, a cell to the right of the grid would count as a swatch of the
      // next row: x = 12 gives 12 / 3 = 4.
      if (GetExtent().Contains(p) && p.x < kColumns * kSwatchWidth) {
        // The cell (7, 1) gives 1 * 4 + 7 / 3 = 6. While the button is held, only a move to
        // another swatch is announced.
        const int c = p.y * kColumns + p.x / kSwatchWidth;
        if (c != color_) Choose(c);
      }
    } while (MouseEvent(event, kEvMouseMove));
    ClearEvent(event);
  } else if (event.what == kEvKeyDown && GetState(kSfSelected) && owner_ != nullptr &&
             owner_->phase() == Phase::kFocused) {
    int to = -1;
    switch (event.key.code) {
      case kKeyLeft:
        to = color_ > 0 ? color_ - 1 : count() - 1;
        break;
      case kKeyRight:
        to = color_ < count() - 1 ? color_ + 1 : 0;
        break;
      case kKeyUp:
        // Up and Down wrap within their column: of 16 colours, 2 goes up to 2 + 16 - 4 = 14, and
        // 14 goes down to 14 % 4 = 2.
        to = color_ >= kColumns ? color_ - kColumns : color_ + count() - kColumns;
        break;
      case kKeyDown:
        to = color_ < count() - kColumns ? color_ + kColumns : color_ % kColumns;
        break;
      default:
        // Leaves the event uncleared, so that other keys such as Tab remain available to other
        // handlers.
        return;
    }
    Choose(to);
    ClearEvent(event);
  }
}

ColorDialog::ColorDialog(std::vector<ColorGroup> groups, size_t palette_size, PaletteChoice choice)
    : Dialog(Rect(0, 0, 61, 18), "Farben"),
      groups_(std::move(groups)),
      palette_(palette_size, '\0'),
      group_source_(std::make_unique<GroupSource>(&groups_)),
      item_source_(std::make_unique<ItemSource>()) {
  options_ |= kOfCentered;
  auto* gbar = Insert(std::make_unique<ScrollBar>(Rect(18, 3, 19, 14)));
  group_list_ = Insert(std::make_unique<ListBox>(Rect(3, 3, 18, 14), 1, gbar));
  Insert(std::make_unique<Label>(Rect(2, 2, 18, 3), "~G~ruppe", group_list_));
  auto* ibar = Insert(std::make_unique<ScrollBar>(Rect(36, 3, 37, 14)));
  item_list_ = Insert(std::make_unique<ListBox>(Rect(21, 3, 36, 14), 1, ibar));
  Insert(std::make_unique<Label>(Rect(20, 2, 36, 3), "~E~intrag", item_list_));
  // Only one kind of selector is created; the pointers of the other stay null, which ShowItem
  // checks.
  if (choice == PaletteChoice::kColor) {
    foreground_ = Insert(
        std::make_unique<ColorSelector>(Rect(40, 3, 52, 7), ColorSelector::Kind::kForeground));
    Insert(std::make_unique<Label>(Rect(39, 2, 55, 3), "~V~ordergrund", foreground_));
    background_ = Insert(
        std::make_unique<ColorSelector>(Rect(40, 9, 52, 11), ColorSelector::Kind::kBackground));
    Insert(std::make_unique<Label>(Rect(39, 8, 55, 9), "~H~intergrund", background_));
  } else {
    mono_ = Insert(std::make_unique<MonoButtons>(
        Rect(39, 3, 59, 7),
        std::vector<std::string>{"Normal", "Hervorgehoben", "Unterstrichen", "Invers"}));
    Insert(std::make_unique<Label>(Rect(38, 2, 55, 3), "~M~onochrom", mono_));
  }
  sample_ = Insert(std::make_unique<ColorSample>(Rect(40, 12, 55, 14), &palette_, this));
  Insert(std::make_unique<Button>(Rect(37, 15, 47, 17), "O~K~", kCmOK, kBfDefault));
  Insert(std::make_unique<Button>(Rect(48, 15, 58, 17), "~A~bbruch", kCmCancel, kBfNormal));
  // Comes after all the insertions: HandleEvent uses item_list_ and sample_ without a check, so a
  // broadcast from the list must find them in place.
  group_list_->NewList(group_source_.get());
  group_list_->Select();
}

// Defined here because the unique_ptr members need the complete GroupSource and ItemSource to
// delete them.
ColorDialog::~ColorDialog() = default;

// 0 stands for no item and is never a valid entry; callers test for it before they index the
// palette.
uint8_t ColorDialog::current_index() const {
  if (item_source_->items == nullptr || item_list_ == nullptr) return 0;
  const int i = item_list_->focused();
  if (i < 0 || i >= item_source_->Count()) return 0;
  return (*item_source_->items)[static_cast<size_t>(i)].index;
}

void ColorDialog::ShowItem() {
  const uint8_t index = current_index();
  const uint8_t attr =
      index >= 1 && index <= palette_.size() ? static_cast<uint8_t>(palette_[index - 1u]) : 0;
  if (foreground_ != nullptr) foreground_->set_color(attr & 0x0F);
  // Bit 7 is left out, as the selector has just 8 colours: 0x78 shows foreground 8 on background
  // 7.
  if (background_ != nullptr) background_->set_color((attr >> 4) & 0x07);
  if (mono_ != nullptr) {
    const uint8_t* m = std::find(std::begin(kMonoAttributes), std::end(kMonoAttributes), attr);
    // An attribute that is not in the table is shown as the first choice.
    mono_->set_value(
        static_cast<uint16_t>(m == std::end(kMonoAttributes) ? 0 : m - kMonoAttributes));
  }
  if (sample_ != nullptr) sample_->DrawView();
}

void ColorDialog::SetAttribute(uint8_t attr) {
  const uint8_t index = current_index();
  if (index < 1 || index > palette_.size()) return;
  palette_[index - 1u] = static_cast<char>(attr);
  sample_->DrawView();
}

void ColorDialog::HandleEvent(Event& event) {
  Dialog::HandleEvent(event);
  if (event.what != kEvBroadcast) return;
  const uint8_t index = current_index();
  const uint8_t old =
      index >= 1 && index <= palette_.size() ? static_cast<uint8_t>(palette_[index - 1u]) : 0;
  switch (event.message.command) {
    case kCmListItemSelected:
      if (event.message.info == group_list_) {
        const int g = group_list_->focused();
        // The source is switched before NewList, so that the list is rebuilt from the new group's
        // items.
        item_source_->items = g >= 0 && g < static_cast<int>(groups_.size())
                                  ? &groups_[static_cast<size_t>(g)].items
                                  : nullptr;
        item_list_->NewList(item_source_.get());
      } else if (event.message.info == item_list_) {
        ShowItem();
      }
      break;
    case kCmColorForegroundChanged:
      // Each selector replaces only its own bits. From 0x78, foreground 9 makes 0x79, and
      // background 2 then makes 0x29; the mask 0x8F also keeps bit 7.
      SetAttribute(static_cast<uint8_t>((old & 0xF0) | foreground_->color()));
      break;
    case kCmColorBackgroundChanged:
      SetAttribute(static_cast<uint8_t>((old & 0x8F) | (background_->color() << 4)));
      break;
    case kCmColorSet:
      SetAttribute(kMonoAttributes[std::min<int>(mono_->value(), 3)]);
      break;
    default:
      break;
  }
}

void ColorDialog::GetData(void* record) const {
  // The record must have room for all the palette_size bytes given to the constructor.
  std::memcpy(record, palette_.data(), palette_.size());
}

void ColorDialog::SetData(const void* record) {
  std::memcpy(palette_.data(), record, palette_.size());
  // The selectors and the sample still show the old bytes, so they are loaded again.
  ShowItem();
}

}  // namespace tui
