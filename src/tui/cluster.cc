/*
 * Lays out, draws and operates a group of marked items held as one 16-bit value. Keys and clicks
 * are resolved to an item index here, then handed to the virtual Press() and MovedTo(), through
 * which check boxes and radio buttons give the value its meaning. sel_ is the focused item and is
 * separate from value_; radio buttons tie the two together in MovedTo() and SetData(). Drawing,
 * hit testing and the cursor share ItemOrigin(), so a change of layout belongs there or in
 * Column().
 */
#include "tui/cluster.h"

#include <algorithm>
#include <cstring>

#include "tui/group.h"
#include "tui/keys.h"

namespace tui {
namespace {

// Colours: normal, focused item, hot letter, disabled.
constexpr char kClusterPalette[] = {kDlgClusterNormal, kDlgClusterSelected, kDlgClusterShortcut,
                                    kDlgClusterDisabled};
constexpr int kIconWidth = 5;  // " [ ] " before the item's text

}  // namespace

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
  options_ |= kOfSelectable | kOfFirstClick | kOfPreProcess | kOfPostProcess;
  state_ |= kSfCursorVisible;
  // Column 2 is the middle of the box, where the marker goes.
  SetCursor(2, 0);
}

void Cluster::set_value(uint16_t value) {
  value_ = value;
  DrawView();
}

void Cluster::MovedTo(int) {}

Palette Cluster::GetPalette() const { return Palette(kClusterPalette, sizeof kClusterPalette); }

int Cluster::Column(int item) const {
  // The x position of the item's column: each column is as wide as its longest text plus room
  // for the box and a gap.
  const int rows = std::max(1, size_.y);
  const int col = item / rows;
  int x = 0;
  for (int c = 0; c < col; ++c) {
    int widest = 0;
    for (int i = c * rows; i < std::min<int>((c + 1) * rows, item_count()); ++i) {
      widest = std::max(widest, CStrLen(items_[static_cast<size_t>(i)]));
    }
    // With three rows and "Fax/Brief" (9) as the widest text of the first column, the second
    // starts at 9 + 5 + 1 = 15.
    x += widest + kIconWidth + 1;
  }
  return x;
}

Point Cluster::ItemOrigin(int item) const {
  // At least one row is assumed, which keeps the division and remainder defined for a view of
  // height 0.
  const int rows = std::max(1, size_.y);
  return {Column(item), item % rows};
}

int Cluster::ItemAt(Point p) const {
  // Backwards, so that the rightmost column starting at or before p.x is met first. Forwards, an
  // item of the first column would claim the click and return -1 for it.
  for (int i = item_count() - 1; i >= 0; --i) {
    const Point o = ItemOrigin(i);
    if (p.y == o.y && p.x >= o.x) {
      // The item whose column starts at or before x; beyond its text there is nothing.
      const int end = o.x + kIconWidth + CStrLen(items_[static_cast<size_t>(i)]);
      return p.x < end ? i : -1;
    }
  }
  return -1;
}

void Cluster::DrawBox(Canvas& c, const char* icon, uint8_t marker) {
  const bool disabled = GetState(kSfDisabled);
  const uint8_t normal = GetColor(disabled ? 4 : 1);
  const uint8_t focused = GetColor(2);
  const uint8_t hot = disabled ? normal : GetColor(3);
  c.Fill(GetExtent(), ' ', normal);
  for (int i = 0; i < item_count(); ++i) {
    const Point o = ItemOrigin(i);
    const bool is_focused = i == sel_ && GetState(kSfFocused) && !disabled;
    const uint8_t color = is_focused ? focused : normal;
    const std::string& text = items_[static_cast<size_t>(i)];
    const int width = kIconWidth + CStrLen(text);
    c.FillRow(o.x, o.y, width, ' ', color);
    c.Text(o.x, o.y, icon, color);
    // The marker overwrites the blank inside the icon, so it has to follow the icon's text.
    if (Mark(i)) c.Put(o.x + 2, o.y, marker, color);
    c.HotText(o.x + kIconWidth, o.y, text, color, is_focused ? color : hot);
  }
  const Point o = ItemOrigin(sel_);
  SetCursor(o.x + 2, o.y);
}

void Cluster::MoveTo(int item) {
  if (item_count() == 0) return;
  // In C++ -1 % 5 is -1, so the count is added before the second remainder: up from item 0 of 5
  // gives 4. The empty case has returned already, as it would divide by zero.
  sel_ = ((item % item_count()) + item_count()) % item_count();
  MovedTo(sel_);
  DrawView();
}

// Alt with the letter matches in any phase, a plain letter only if the caller allows it. Items
// without a mark are skipped, and of two with the same letter the first wins.
int Cluster::HotItem(const Event& e, bool focused_phase) const {
  const char alt = AltChar(e.key.code);
  for (int i = 0; i < item_count(); ++i) {
    const uint8_t hot = HotKeyChar(items_[static_cast<size_t>(i)]);
    if (hot == 0) continue;
    if (alt != 0 && static_cast<uint8_t>(alt) == hot) return i;
    if (e.key.scan_code() == 0 && UpperCp437(e.key.char_code()) == hot && focused_phase) return i;
  }
  return -1;
}

void Cluster::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (GetState(kSfDisabled)) return;
  if (event.what == kEvMouseDown) {
    Point p = MakeLocal(event.mouse.where);
    const int start = ItemAt(p);
    if (start >= 0) {
      // Pressing the mouse button moves just the focus; the value waits for the release.
      sel_ = start;
      DrawView();
    }
    // The empty body is intended: each call replaces event until tracking ends.
    while (MouseEvent(event, kEvMouseMove | kEvMouseAuto)) {
    }
    if (event.what == kEvMouseUp) {
      p = MakeLocal(event.mouse.where);
      const int end = ItemAt(p);
      // Press and release must hit the same item, so sliding off it cancels the click.
      if (end >= 0 && end == start) {
        Press(end);
        MovedTo(end);
        DrawView();
      }
    }
    ClearEvent(event);
    return;
  }
  if (event.what != kEvKeyDown || owner_ == nullptr) return;
  const Phase phase = owner_->phase();
  // The view is also offered keys in other phases; arrows and Space must not act then.
  const bool focused = GetState(kSfFocused) && phase == Phase::kFocused;
  if (focused) {
    const int rows = std::max(1, size_.y);
    switch (event.key.code) {
      case kKeyUp:
        MoveTo(sel_ - 1);
        ClearEvent(event);
        return;
      case kKeyDown:
        MoveTo(sel_ + 1);
        ClearEvent(event);
        return;
      case kKeyRight:
        // Without an item in that row of the next column the focus stays: from item 2 of 5 in
        // three rows, 2 + 3 is past the end. The key is consumed either way.
        if (sel_ + rows < item_count()) MoveTo(sel_ + rows);
        ClearEvent(event);
        return;
      case kKeyLeft:
        if (sel_ - rows >= 0) MoveTo(sel_ - rows);
        ClearEvent(event);
        return;
      case kKeySpace:
        Press(sel_);
        DrawView();
        ClearEvent(event);
        return;
      default:
        break;
    }
  }
  const int hot = HotItem(event, focused || phase == Phase::kPostProcess);
  if (hot >= 0) {
    // Focus() can fail; the value then stays unchanged, yet the key is used up.
    if (Focus()) {
      sel_ = hot;
      Press(hot);
      MovedTo(hot);
      DrawView();
    }
    ClearEvent(event);
  }
}

void Cluster::SetState(uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & (kSfFocused | kSfDisabled)) DrawView();
}

// The record must have room for the two bytes that DataSize() reports.
void Cluster::GetData(void* record) const { std::memcpy(record, &value_, sizeof value_); }

void Cluster::SetData(const void* record) {
  std::memcpy(&value_, record, sizeof value_);
  DrawView();
}

// The value has 16 bits, so an item from index 16 on is never marked. 0x0012 marks items 1 and 4.
bool CheckBoxes::Mark(int item) const { return item < 16 && (value() >> item) & 1; }

void CheckBoxes::Press(int item) {
  if (item < 16) set_value(static_cast<uint16_t>(value() ^ (1u << item)));
}

void CheckBoxes::Draw(Canvas& canvas) { DrawBox(canvas, " [ ] ", 'X'); }

bool RadioButtons::Mark(int item) const { return value() == item; }

void RadioButtons::Press(int item) { set_value(static_cast<uint16_t>(item)); }

// Moving the focus selects at once, so arrows change the value without Space.
void RadioButtons::MovedTo(int item) { set_value(static_cast<uint16_t>(item)); }

void RadioButtons::Draw(Canvas& canvas) { DrawBox(canvas, " ( ) ", 0x07); }

void RadioButtons::SetData(const void* record) {
  // The base has to load the value before it can be compared. One beyond the last item marks
  // nothing and leaves the focus where it was.
  Cluster::SetData(record);
  if (value() < item_count()) set_focused_item(value());
}

}  // namespace tui
