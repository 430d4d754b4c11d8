/*
 * Adds a replaceable ListSource to ListViewer and exchanges it, together with the focused index,
 * through a ListBoxRecord.
 */
#include "tui/list_box.h"

#include <cstring>

#include "tui/group.h"

namespace tui {

ListBox::ListBox(const Rect& bounds, int num_cols, ScrollBar* v_bar)
    : ListViewer(bounds, num_cols, nullptr, v_bar) {}

void ListBox::NewList(ListSource* list) {
  list_ = list;
  // The range is set before the focus, so that the index is applied to the new list.
  SetRange(list_ != nullptr ? list_->Count() : 0);
  FocusItem(0);
  DrawView();
}

std::string ListBox::GetText(int item, int max_chars) const {
  if (list_ == nullptr || item < 0 || item >= list_->Count() || max_chars <= 0) return {};
  std::string text = list_->Text(item, max_chars);
  // Enforces the limit even if the source returns more than max_chars.
  if (static_cast<int>(text.size()) > max_chars) text.resize(static_cast<size_t>(max_chars));
  return text;
}

void ListBox::FocusItem(int item) {
  ListViewer::FocusItem(item);
  Message(owner_, kEvBroadcast, kCmListItemSelected, this);
}

void ListBox::GetData(void* record) const {
  ListBoxRecord r;
  r.list = list_;
  r.focused = static_cast<int16_t>(focused());
  // memcpy puts no alignment demands on record.
  std::memcpy(record, &r, sizeof r);
}

void ListBox::SetData(const void* record) {
  ListBoxRecord r;
  std::memcpy(&r, record, sizeof r);
  list_ = r.list;
  SetRange(list_ != nullptr ? list_->Count() : 0);
  // FocusItem would broadcast a selection here.
  SetFocusedQuietly(r.focused);
}

}  // namespace tui
