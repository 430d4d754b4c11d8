/*
 * Adds type-ahead search to a list box by keeping the accepted letters in search_. Typed keys and
 * Backspace go through TrySearch, which moves the focus with FocusItem; other events go to
 * ListBox. Because FocusItem also serves ordinary movement, searching_ tells it whether to keep
 * the text.
 */
#include "tui/sorted_list_box.h"

#include "tui/group.h"
#include "tui/keys.h"

namespace tui {
namespace {

// The casts to uint8_t keep CP437 letters above 0x7F from becoming negative values.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (UpperCp437(static_cast<uint8_t>(text[i])) != UpperCp437(static_cast<uint8_t>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

SortedListBox::SortedListBox(const Rect& bounds, int num_cols, ScrollBar* v_bar)
    : ListBox(bounds, num_cols, v_bar) {
  state_ |= kSfCursorVisible;
}

void SortedListBox::Draw(Canvas& canvas) {
  ListBox::Draw(canvas);
  // The cursor stands after the typed letters in the focused row.
  if (GetState(kSfFocused) && range() > 0) {
    // With top item 10, item 13 focused and two letters typed, the cursor goes to column 3, row 3.
    const int row = focused() - top_item();
    if (row >= 0 && row < size_.y) SetCursor(1 + static_cast<int>(search_.size()), row);
  }
}

void SortedListBox::FocusItem(int item) {
  if (!searching_) search_.clear();
  ListBox::FocusItem(item);
}

void SortedListBox::SetState(uint16_t flag, bool enable) {
  ListBox::SetState(flag, enable);
  // Leaving the list ends the search, so a later visit starts with an empty text.
  if ((flag & kSfFocused) && !enable) search_.clear();
}

bool SortedListBox::TrySearch(const std::string& text) {
  const auto* source = dynamic_cast<const SortedListSource*>(list());
  if (source == nullptr || range() == 0) return false;
  const int at = source->Search(text);
  // Search may return the place where a missing key would stand, possibly past the end, so the
  // entry found must really begin with the text. On refusal the focus and search_ stay as they
  // were.
  if (at < 0 || at >= range() || !StartsWithIgnoringCase(source->KeyText(at), text)) return false;
  // Must be set around FocusItem, which would otherwise clear the text just stored.
  searching_ = true;
  search_ = text;
  FocusItem(at);
  searching_ = false;
  return true;
}

void SortedListBox::HandleEvent(Event& event) {
  if (event.what == kEvKeyDown && GetState(kSfSelected) && owner_ != nullptr &&
      owner_->phase() == Phase::kFocused) {
    const uint8_t ch = event.key.char_code();
    const bool typed = event.key.scan_code() == 0 && ch >= 0x20;
    const bool space_in_search = event.key.code == kKeySpace && !search_.empty();
    if (typed || space_in_search) {
      TrySearch(search_ + static_cast<char>(ch));
      // A refused letter is consumed as well.
      ClearEvent(event);
      return;
    }
    if (event.key.code == kKeyBackspace) {
      if (!search_.empty()) {
        std::string shorter = search_.substr(0, search_.size() - 1);
        // The shorter text is kept even if nothing is found for it; the focus then stays where it
        // is.
        if (shorter.empty() || !TrySearch(shorter)) search_ = shorter;
        DrawView();
      }
      ClearEvent(event);
      return;
    }
  }
  ListBox::HandleEvent(event);
}

}  // namespace tui
