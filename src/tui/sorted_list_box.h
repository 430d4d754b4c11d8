// The sorted list box: a list box over a sorted source with type-ahead search. Letters typed
// while it has the focus are added to a search text; the focus moves to the entry the source's
// key search finds for it when that entry's key begins with the typed text (compared without
// regard to case), otherwise the letter is refused. Backspace takes the last letter back; any
// other movement starts a new search.
#ifndef FRISTWARTE_TUI_SORTED_LIST_BOX_H_
#define FRISTWARTE_TUI_SORTED_LIST_BOX_H_

#include <string>
#include <string_view>

#include "tui/list_box.h"

namespace tui {

class SortedListSource : public ListSource {
 public:
  // The index where an entry with this key (as typed, CP437) stands or would stand in the
  // source's order; -1 when the source is not ordered by a text key.
  virtual int Search(std::string_view key) const = 0;
  // The key of an entry as the user sees it (the typed letters are compared with it).
  virtual std::string KeyText(int index) const = 0;
};

class SortedListBox : public ListBox {
 public:
  SortedListBox(const Rect& bounds, int num_cols, ScrollBar* v_bar);

  // The source must be a SortedListSource for the search (any other source lists only).
  const std::string& search_text() const { return search_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void FocusItem(int item) override;
  void SetState(uint16_t flag, bool enable) override;

 private:
  bool TrySearch(const std::string& text);

  std::string search_;
  bool searching_ = false;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_SORTED_LIST_BOX_H_
