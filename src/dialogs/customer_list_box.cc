#include "dialogs/customer_list_box.h"

#include <algorithm>

#include "customers/customer_record.h"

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
  if (coll_ == nullptr || coll_->key_kind() != customers::KeyKind::kName) return -1;
  return coll_->NamePlace(key);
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
