/*
 * Turns keys, mouse, wheel and scroll bar changes into an item number and moves the focus there.
 * Apart from Space, which chooses the focused item, these inputs pass through FocusItemNum, which
 * clamps the number, and the virtual FocusItem, where a derived class can announce the change.
 * SetFocusedQuietly then stores the focus, scrolls, sets the vertical bar and redraws. The bar's
 * value is the focused index, so its change broadcast comes back to HandleEvent, which ignores a
 * value equal to the focus. The range starts at 0, and SetRange must set it before an item can be
 * focused.
 */
#include "tui/list_viewer.h"

#include <algorithm>

#include "tui/group.h"
#include "tui/keys.h"

namespace tui {
namespace {

// Colours: normal (focused list), normal (other), focused item, selected item, column divider.
constexpr char kListPalette[] = {kDlgListNormal, kDlgListNormal, kDlgListFocused, kDlgListSelected,
                                 kDlgListDivider};
constexpr uint8_t kDivider = 0xB3;  // │
constexpr int kWheelLines = 3;

}  // namespace

// With one column a page step leaves one old row in view and an arrow step is one item. With
// several, the steps are whole columns: 4 rows in 3 columns give a page of 12 and an arrow step of
// 4. At least one column is kept because the widths are divided by num_cols_.
ListViewer::ListViewer(const Rect& bounds, int num_cols, ScrollBar* h_bar, ScrollBar* v_bar)
    : View(bounds), num_cols_(std::max(1, num_cols)), h_bar_(h_bar), v_bar_(v_bar) {
  options_ |= kOfSelectable | kOfFirstClick;
  event_mask_ |= kEvBroadcast | kEvMouseWheel;
  if (v_bar_ != nullptr) {
    const int page = num_cols_ == 1 ? std::max(1, size_.y - 1) : size_.y * num_cols_;
    v_bar_->SetParams(0, 0, 0, page, num_cols_ == 1 ? 1 : size_.y);
  }
  if (h_bar_ != nullptr) h_bar_->SetParams(0, 0, std::max(0, size_.x / num_cols_), 1, 1);
}

std::string ListViewer::GetText(int, int) const { return {}; }

bool ListViewer::IsSelected(int item) const { return item == focused_; }

Palette ListViewer::GetPalette() const { return Palette(kListPalette, sizeof kListPalette); }

// One column scrolls just far enough: with 5 rows, item 6 below the view gives top 2. Several
// columns scroll to a multiple of the height, so that items keep their rows: with 4 rows and 3
// columns, item 13 gives 13 - 1 - 8 = 4, and the columns start at 4, 8 and 12.
void ListViewer::ScrollIntoView(int item) {
  const int page = PageSize();
  if (item < top_item_) {
    top_item_ = num_cols_ == 1 ? item : item - item % size_.y;
  } else if (item >= top_item_ + page) {
    top_item_ =
        num_cols_ == 1 ? item - size_.y + 1 : item - item % size_.y - size_.y * (num_cols_ - 1);
  }
  top_item_ = std::max(0, top_item_);
}

// Clamps against range_, so a caller with new data must call SetRange first.
void ListViewer::SetFocusedQuietly(int item) {
  focused_ = range_ > 0 ? std::clamp(item, 0, range_ - 1) : 0;
  ScrollIntoView(focused_);
  // focused_ must already hold the new item here. Otherwise the bar's change broadcast would look
  // like a move by the user and call FocusItem, which may announce it.
  if (v_bar_ != nullptr) v_bar_->SetValue(focused_);
  DrawView();
}

void ListViewer::FocusItem(int item) { SetFocusedQuietly(item); }

// An empty list still calls FocusItem, with 0, and returns before the clamp, whose upper bound of
// -1 would lie below its lower bound.
void ListViewer::FocusItemNum(int item) {
  if (range_ <= 0) {
    FocusItem(0);
    return;
  }
  FocusItem(std::clamp(item, 0, range_ - 1));
}

// The message carries the list itself, not the item; a receiver reads focused() to learn which one
// it is.
void ListViewer::SelectItem(int) { Message(owner_, kEvBroadcast, kCmListItemSelected, this); }

void ListViewer::SetRange(int range) {
  range_ = std::max(0, range);
  if (focused_ >= range_) focused_ = std::max(0, range_ - 1);
  // Needed only when the range shrinks past the view. With 4 rows in 3 columns, top 20 and focus
  // 29, a range of 14 moves the focus to 13 and the top to 12.
  if (top_item_ > focused_) ScrollIntoView(focused_);  // back in view, from a whole column
  if (v_bar_ != nullptr) {
    v_bar_->SetParams(focused_, 0, std::max(0, range_ - 1), v_bar_->page_step(),
                      v_bar_->arrow_step());
  }
  DrawView();
}

void ListViewer::Draw(Canvas& c) {
  const bool active = GetState(kSfFocused);
  const uint8_t normal = GetColor(active ? 1 : 2);
  const uint8_t focused_color = GetColor(3);
  const uint8_t selected_color = GetColor(4);
  const uint8_t divider = GetColor(5);
  const int col_width = std::max(1, size_.x / num_cols_);
  const int indent = h_bar_ != nullptr ? h_bar_->value() : 0;
  c.Fill(GetExtent(), ' ', normal);
  // Puts the cursor out of view unless the loop below meets the focused item of an active list.
  SetCursor(-1, -1);
  for (int row = 0; row < size_.y; ++row) {
    for (int col = 0; col < num_cols_; ++col) {
      const int item = col * size_.y + row + top_item_;
      const int x = col * col_width;
      const bool last_col = col == num_cols_ - 1;
      // The last column has no divider and takes the cells left over by the division: 32 cells in
      // three columns give 9, 9 and 12, with two dividers.
      const int width = last_col ? size_.x - x : col_width - 1;
      uint8_t color = normal;
      if (item < range_) {
        if (active && item == focused_) {
          color = focused_color;
          SetCursor(x + 1, row);
        } else if (IsSelected(item)) {
          color = selected_color;
        }
      }
      c.FillRow(x, row, width, ' ', color);
      if (item < range_) {
        // Asks for indent characters more than fit, so that the cell is still filled after the
        // shifted ones are dropped.
        const std::string text = GetText(item, width - 1 + indent);
        // A text shorter than the shift leaves its cell blank; substr would throw for a start
        // beyond the end.
        if (static_cast<int>(text.size()) > indent) {
          c.Text(x + 1, row, std::string_view(text).substr(static_cast<size_t>(indent)), color,
                 width - 1);
        }
      }
      if (!last_col) c.Put(x + width, row, kDivider, divider);
    }
  }
}

// A divider counts to the column on its left: with columns of 10, x = 9 gives column 0. The result
// can lie outside the range, which callers must check.
int ListViewer::ItemAt(Point p) const {
  const int col_width = std::max(1, size_.x / num_cols_);
  const int col = std::clamp(p.x / col_width, 0, num_cols_ - 1);
  return top_item_ + col * size_.y + p.y;
}

// Targets may fall outside the list, since FocusItemNum clamps them: with 20 items and 4 rows,
// Right from 18 aims at 22 and lands on 19. False means the key is not used and the event stays
// for others, as with Left and Right in a single column.
bool ListViewer::HandleKey(uint16_t code) {
  const int page = PageSize();
  int to = focused_;
  switch (code) {
    case kKeyUp:
      to = focused_ - 1;
      break;
    case kKeyDown:
      to = focused_ + 1;
      break;
    case kKeyRight:
      if (num_cols_ == 1) return false;
      to = focused_ + size_.y;
      break;
    case kKeyLeft:
      if (num_cols_ == 1) return false;
      to = focused_ - size_.y;
      break;
    case kKeyPageDown:
      to = focused_ + page;
      break;
    case kKeyPageUp:
      to = focused_ - page;
      break;
    case kKeyHome:
      to = top_item_;
      break;
    case kKeyEnd:
      to = top_item_ + page - 1;
      break;
    case kKeyCtrlPageUp:
    case kKeyCtrlHome:
      to = 0;
      break;
    case kKeyCtrlPageDown:
    case kKeyCtrlEnd:
      to = range_ - 1;
      break;
    case kKeySpace:
      if (range_ > 0) SelectItem(focused_);
      return true;
    default:
      return false;
  }
  FocusItemNum(to);
  return true;
}

void ListViewer::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case kEvMouseDown: {
      if (range_ > 0) {
        // Read now because MouseEvent overwrites the event while the button is tracked.
        const bool twice = event.mouse.double_click;
        Point p = MakeLocal(event.mouse.where);
        int item = ItemAt(p);
        if (item < range_) FocusItemNum(item);
        // Dragging above or below the list scrolls it.
        while (MouseEvent(event, kEvMouseMove | kEvMouseAuto)) {
          p = MakeLocal(event.mouse.where);
          if (p.y < 0) {
            item = focused_ - 1;
          } else if (p.y >= size_.y) {
            item = focused_ + 1;
          } else {
            item = ItemAt(p);
          }
          // Skipping the item that already has the focus avoids announcing it again with every
          // mouse event.
          if (item != focused_ && item >= 0 && item < range_) FocusItemNum(item);
        }
        if (twice) SelectItem(focused_);
      }
      ClearEvent(event);
      break;
    }
    case kEvMouseWheel:
      if (range_ > 0) FocusItemNum(focused_ + kWheelLines * event.mouse.wheel);
      ClearEvent(event);
      break;
    case kEvKeyDown:
      // Keys count only in the focused phase, so the list does not act on those passing through
      // the owner's other phases.
      if (GetState(kSfSelected) && owner_ != nullptr && owner_->phase() == Phase::kFocused &&
          HandleKey(event.key.code)) {
        ClearEvent(event);
      }
      break;
    case kEvBroadcast:
      if (v_bar_ != nullptr && event.message.info == v_bar_) {
        if (event.message.command == kCmScrollBarClicked && (options_ & kOfSelectable)) {
          Focus();
        } else if (event.message.command == kCmScrollBarChanged && v_bar_->value() != focused_ &&
                   range_ > 0) {
          FocusItemNum(v_bar_->value());
        }
      } else if (h_bar_ != nullptr && event.message.info == h_bar_ &&
                 event.message.command == kCmScrollBarChanged) {
        DrawView();
      }
      break;
    default:
      break;
  }
}

void ListViewer::SetState(uint16_t flag, bool enable) {
  // The base class goes first, so that the redraw below picks its colours from the new state.
  View::SetState(flag, enable);
  if (flag & (kSfFocused | kSfSelected | kSfActive)) {
    if (v_bar_ != nullptr) v_bar_->DrawView();
    DrawView();
  }
}

}  // namespace tui
