// List boxes: list viewers whose items come from a source the program supplies, so that the
// layer knows nothing of what is listed. Every change of the focused item is told to the owner
// with the broadcast kCmListItemSelected (the dialog refreshes what it shows about the item).
// The data of a list box is a ListBoxRecord: the source and the focused index.
#ifndef FRISTWARTE_TUI_LIST_BOX_H_
#define FRISTWARTE_TUI_LIST_BOX_H_

#include <cstdint>
#include <string>

#include "tui/list_viewer.h"

namespace tui {

// What a list box shows: a number of items and the text of each (CP437).
class ListSource {
 public:
  virtual ~ListSource() = default;
  virtual int Count() const = 0;
  // The text of an item, at most width characters. REQUIRES: 0 <= index < Count().
  virtual std::string Text(int index, int width) const = 0;
};

struct ListBoxRecord {
  ListSource* list = nullptr;
  int16_t focused = 0;
};

class ListBox : public ListViewer {
 public:
  // A list box of one or more columns; v_bar may be nullptr.
  ListBox(const Rect& bounds, int num_cols, ScrollBar* v_bar);

  ListSource* list() const { return list_; }
  // Shows another source (or none) from its first item; the new focus is announced.
  void NewList(ListSource* list);

  // The source's text; the empty text outside the source's items or without a source.
  std::string GetText(int item, int max_chars) const override;
  // Moves the focus, then announces it to the owner.
  void FocusItem(int item) override;

  size_t DataSize() const override { return sizeof(ListBoxRecord); }
  size_t DataAlignment() const override { return alignof(ListBoxRecord); }
  void GetData(void* record) const override;
  // Takes the source and the focused index without announcing the focus (the dialog's other
  // views have not received their data yet).
  void SetData(const void* record) override;

 private:
  ListSource* list_ = nullptr;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_LIST_BOX_H_
