// The list viewer: a scrollable list of items in one or more columns with a focused item, moved
// with the cursor keys, the mouse and the wheel, and a vertical scroll bar that follows the focus
// (moving the bar moves the focus). It knows only the number of items and asks GetText for each;
// list boxes (tui/list_box.h) take the items from a source.
#ifndef FRISTWARTE_TUI_LIST_VIEWER_H_
#define FRISTWARTE_TUI_LIST_VIEWER_H_

#include <string>

#include "tui/scroll_bar.h"
#include "tui/view.h"

namespace tui {

class ListViewer : public View {
 public:
  // The scroll bars (either may be nullptr) are views of the same owner, not owned here. The
  // horizontal bar shifts the texts to the left.
  ListViewer(const Rect& bounds, int num_cols, ScrollBar* h_bar, ScrollBar* v_bar);

  int range() const { return range_; }
  int focused() const { return focused_; }
  int top_item() const { return top_item_; }
  ScrollBar* v_bar() const { return v_bar_; }

  // The text of an item, at most max_chars characters; the base has none.
  virtual std::string GetText(int item, int max_chars) const;
  // Whether an item is drawn as selected; the base: the focused item.
  virtual bool IsSelected(int item) const;
  // Makes item the focused one and scrolls it into view. REQUIRES: 0 <= item < range(), or
  // item 0 of an empty list.
  virtual void FocusItem(int item);
  // FocusItem with the item kept within the list.
  void FocusItemNum(int item);
  // The item is chosen (Space, double click): tells the owner with kCmListItemSelected.
  virtual void SelectItem(int item);
  // A new number of items; the focus stays within the list without being announced.
  void SetRange(int range);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(uint16_t flag, bool enable) override;
  Palette GetPalette() const override;

 protected:
  // Moves the focus without FocusItem (no announcement), as data transfer and SetRange need.
  void SetFocusedQuietly(int item);
  void ScrollIntoView(int item);

 private:
  int PageSize() const { return size_.y * num_cols_; }
  int ItemAt(Point local) const;
  bool HandleKey(uint16_t code);

  int num_cols_;
  ScrollBar* h_bar_;
  ScrollBar* v_bar_;
  int range_ = 0;
  int focused_ = 0;
  int top_item_ = 0;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_LIST_VIEWER_H_
