#include "dialogs/customer_list_box.h"

#include <algorithm>

#include "customers/customer_record.h"
#include "tui/keys.h"

namespace dialogs {

std::string CustomerLine(const customers::CustomerRecord& record, int width) {
  if (width <= 0) return {};
  std::string line(record.GetName().view());
  if (static_cast<int>(line.size()) < kNameColumns) line.resize(kNameColumns, ' ');
  line += customers::StateText(record.State()).view();
  if (static_cast<int>(line.size()) > width) line.resize(static_cast<size_t>(width));
  return line;
}

std::string CustomerListSource::Text(int index, int width) const {
  if (index < 0 || index >= Count()) return {};
  return CustomerLine(coll_->At(index), width);
}

int CustomerListSource::Search(std::string_view key) const {
  if (coll_ == nullptr) return -1;
  if (coll_->key_kind() == customers::KeyKind::kName) return coll_->NamePlace(key);
  // A list in date order: the first customer in it whose name begins with the letters.
  const int32_t count = coll_->ItemCount();
  // The list's records may lie all over the customer table: the names a little ahead are
  // fetched while this one is compared.
  constexpr int32_t kAhead = 12;
  for (int32_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(coll_->At(i + kAhead).NameBytes());
    const uint8_t* name = coll_->At(i).NameBytes();  // length byte, then the letters
    if (name[0] < key.size()) continue;
    bool begins = true;
    for (size_t k = 0; k < key.size() && begins; ++k) {
      begins = tui::UpperCp437(name[1 + k]) == tui::UpperCp437(static_cast<uint8_t>(key[k]));
    }
    if (begins) return i;
  }
  return -1;
}

std::string CustomerListSource::KeyText(int index) const {
  if (index < 0 || index >= Count()) return {};
  return coll_->At(index).GetName().str();
}

CustomerListBox::CustomerListBox(const tui::Rect& bounds, tui::ScrollBar* v_bar,
                                 const customers::RecordCollection* coll)
    : tui::SortedListBox(bounds, 1, v_bar), source_(coll) {
  NewList(&source_);
}

}  // namespace dialogs
