// The list control of the customer list and the due-list windows: one line per customer of a
// collection, the name padded to 42 columns followed by the appointment's state, with type-ahead
// by name. Every move of the focus is told to the owning window
// (tui::kCmListItemSelected), which refreshes its detail lines. Only the lines on the screen are
// ever made into text, however many customers the collection holds.
#ifndef FRISTWARTE_DIALOGS_CUSTOMER_LIST_BOX_H_
#define FRISTWARTE_DIALOGS_CUSTOMER_LIST_BOX_H_

#include <string>
#include <string_view>

#include "customers/record_collection.h"
#include "tui/sorted_list_box.h"

namespace dialogs {

// The columns a list line gives the name before the state text.
inline constexpr int kNameColumns = 42;

// A list line: the name padded with blanks to 42 columns, then the state text ("in Arbeit",
// "terminlos", "Fehler", nothing for a scheduled appointment), cut to width.
std::string CustomerLine(const customers::CustomerRecord& record, int width);

// A collection as the list control sees it. The collection is not owned.
class CustomerListSource : public tui::SortedListSource {
 public:
  explicit CustomerListSource(const customers::RecordCollection* coll) : coll_(coll) {}

  const customers::RecordCollection* collection() const { return coll_; }

  int Count() const override { return coll_ != nullptr ? coll_->ItemCount() : 0; }
  std::string Text(int index, int width) const override;
  // The place of the typed name in a collection ordered by name. In one ordered by date, where
  // a user typing a name still looks for that customer, the first entry whose name begins
  // with the letters (regardless of case); -1 when none does.
  int Search(std::string_view key) const override;
  std::string KeyText(int index) const override;

 private:
  const customers::RecordCollection* coll_;
};

class CustomerListBox : public tui::SortedListBox {
 public:
  // One column over the collection (not owned, nullptr for none), focus on its first entry.
  CustomerListBox(const tui::Rect& bounds, tui::ScrollBar* v_bar,
                  const customers::RecordCollection* coll);

  const customers::RecordCollection* collection() const { return source_.collection(); }
  // The number of customers changed: the list takes the collection's count again, the focus
  // kept within it and not announced (FocusItem does that).
  void Recount() { SetRange(source_.Count()); }

 private:
  CustomerListSource source_;
};

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_CUSTOMER_LIST_BOX_H_
