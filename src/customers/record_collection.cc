#include "customers/record_collection.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "customers/name_order.h"
#include "divers/text_helpers.h"

namespace customers {
namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// How many records ahead a search fetches the fields it will test.
constexpr int32_t kSearchAhead = 12;

}  // namespace

RecordCollection::~RecordCollection() {
  GiveCopies();
  Forget();
}

int RecordCollection::CompareKeys(const CustomerRecord& a, const CustomerRecord& b) const {
  if (key_kind_ == KeyKind::kName) return CompareStoredNames(a.NameBytes(), b.NameBytes());
  const int32_t x = a.NextAppointment();
  const int32_t y = b.NextAppointment();
  return x < y ? -1 : (x > y ? 1 : 0);
}

int32_t RecordCollection::InsertPosition(const CustomerRecord& record, bool* taken) const {
  const bool by_name = key_kind_ == KeyKind::kName;
  const divers::Text form =
      by_name ? divers::ComparisonForm(record.GetName().view()) : divers::Text();
  const int32_t date = record.NextAppointment();
  auto compare = [&](int32_t index) {
    const CustomerRecord& r = At(index);
    if (by_name) return CompareStoredName(r.NameBytes(), form.view());
    return r.NextAppointment() < date ? -1 : (r.NextAppointment() > date ? 1 : 0);
  };
  int32_t low = 0;
  int32_t high = ItemCount();
  while (low < high) {
    const int32_t mid = low + (high - low) / 2;
    if (compare(mid) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  *taken = low < ItemCount() && compare(low) == 0;
  return low;
}

void RecordCollection::Place(const CustomerRecord& record) {
  bool taken = false;
  const int32_t at = InsertPosition(record, &taken);
  if (taken && !allows_equal_keys()) return;
  records_.insert(static_cast<size_t>(at), record);
}

void RecordCollection::InsertRecord(std::span<const uint8_t> record) {
  BeforeChange();
  CustomerRecord copy;
  std::memcpy(copy.bytes.data(), record.data(), std::min<size_t>(record.size(), copy.bytes.size()));
  if (!loading_) {
    Place(copy);
    return;
  }
  records_.push_back(copy);
  NoteLoadOrder(records_.size() - 1);
}

std::span<uint8_t> RecordCollection::AppendRoom(int32_t count, size_t record_size) {
  if (!loading_ || record_size != CustomerRecord::kSize || count <= 0) return {};
  BeforeChange();
  records_.reserve(records_.size() + static_cast<size_t>(count));
  return {records_.Tail()->bytes.data(), static_cast<size_t>(count) * CustomerRecord::kSize};
}

void RecordCollection::TakeAppended(int32_t count) {
  if (count <= 0) return;
  const size_t first = records_.size();
  records_.Extend(static_cast<size_t>(count));
  NoteLoadOrder(first);
}

void RecordCollection::PrefetchItem(int32_t index) const {
  const char* at = reinterpret_cast<const char*>(At(index).bytes.data());
  for (size_t line = 0; line < sizeof(CustomerRecord); line += 64) __builtin_prefetch(at + line);
}

void RecordCollection::NoteLoadOrder(size_t first) {
  // The order is checked while the previous record is still at hand, so that a file already in
  // collection order is not read through a second time.
  for (size_t i = std::max(first, load_start_ + 1); i < records_.size(); ++i) {
    if (!load_sorted_ && !load_strict_) return;
    const int c = CompareKeys(records_[i - 1], records_[i]);
    if (c > 0) load_sorted_ = false;
    if (c == 0) load_strict_ = false;
  }
}

void RecordCollection::BeginLoad(int32_t expected_count) {
  BeforeChange();
  loading_ = true;
  load_start_ = records_.size();
  load_sorted_ = true;
  load_strict_ = true;
  records_.reserve(records_.size() + static_cast<size_t>(std::max(expected_count, 0)));
}

void RecordCollection::EndLoad() {
  loading_ = false;
  ordered_ = true;
  const size_t n = records_.size();
  if (n < 2) return;
  // A file the program wrote is in collection order already, as the load has seen; records
  // that stood in the collection before the load join the order check here.
  bool sorted = load_sorted_;
  bool strict = load_strict_;
  if (load_start_ > 0 && load_start_ < n) {
    const int c = CompareKeys(records_[load_start_ - 1], records_[load_start_]);
    if (c > 0) sorted = false;
    if (c == 0) strict = false;
  }
  for (size_t i = 1; i < load_start_ && sorted; ++i) {
    const int c = CompareKeys(records_[i - 1], records_[i]);
    if (c > 0) sorted = false;
    if (c == 0) strict = false;
  }
  if (sorted && strict) return;
  const bool by_date = allows_equal_keys();
  if (sorted && by_date) {
    // Each record went before the equal ones read earlier: every run of equal dates turns round.
    size_t run = 0;
    for (size_t i = 1; i <= n; ++i) {
      if (i == n || CompareKeys(records_[run], records_[i]) != 0) {
        std::reverse(records_.data() + run, records_.data() + i);
        run = i;
      }
    }
    return;
  }

  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  // Names are sorted by the beginnings of their forms, taken once for each record.
  std::vector<SortKey> keys;
  if (!by_date) {
    keys.resize(n);
    for (size_t i = 0; i < n; ++i) keys[i] = MakeSortKey(records_[i].NameBytes());
  }
  auto compare = [&](uint32_t i, uint32_t j) {
    if (by_date) return CompareKeys(records_[i], records_[j]);
    return CompareSortKeys(keys[i], keys[j], records_[i].NameBytes(), records_[j].NameBytes());
  };
  std::sort(order.begin(), order.end(), [&](uint32_t i, uint32_t j) {
    const int c = compare(i, j);
    if (c != 0) return c < 0;
    // Equal dates: the later record stands first. Equal names: the first one read is kept.
    return by_date ? i > j : i < j;
  });
  size_t kept = n;
  if (!by_date) {
    // Keep the first of each run of equal names; the dropped ones go to the end of the order.
    std::vector<uint32_t> dropped;
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
      if (out > 0 && compare(order[out - 1], order[i]) == 0) {
        dropped.push_back(order[i]);
      } else {
        order[out++] = order[i];
      }
    }
    kept = out;
    std::copy(dropped.begin(), dropped.end(), order.begin() + static_cast<ptrdiff_t>(out));
  }
  // Put record order[k] at k, following each cycle of the permutation with one spare record.
  std::vector<bool> done(n, false);
  for (size_t start = 0; start < n; ++start) {
    if (done[start]) continue;
    if (order[start] == start) {
      done[start] = true;
      continue;
    }
    const CustomerRecord spare = records_[start];
    size_t k = start;
    for (;;) {
      const size_t from = order[k];
      done[k] = true;
      if (from == start) {
        records_[k] = spare;
        break;
      }
      records_[k] = records_[from];
      k = from;
    }
  }
  records_.truncate(kept);
}

void RecordCollection::Overwrite(int32_t index, const CustomerRecord& record) {
  BeforeChange();
  if (key_kind_ == KeyKind::kName && ordered_) {
    const bool after_previous =
        index == 0 || CompareStoredNames(At(index - 1).NameBytes(), record.NameBytes()) < 0;
    const bool before_next = index + 1 >= ItemCount() ||
                             CompareStoredNames(record.NameBytes(), At(index + 1).NameBytes()) < 0;
    if (!after_previous || !before_next) ordered_ = false;
  }
  records_[static_cast<size_t>(index)] = record;
}

bool RecordCollection::InsertCopy(const CustomerRecord& record) {
  BeforeChange();
  modified_ = true;
  bool taken = false;
  const int32_t at = InsertPosition(record, &taken);
  if (taken && !allows_equal_keys()) return false;
  records_.insert(static_cast<size_t>(at), record);
  return true;
}

void RecordCollection::DeleteAt(int32_t index) {
  BeforeChange();
  records_.erase(static_cast<size_t>(index));
  modified_ = true;
}

void RecordCollection::FreeAll() {
  // Records others refer to are copied for them; records of another collection are let go.
  Forget();
  GiveCopies();
  records_.clear();
  ordered_ = true;
}

void RecordCollection::ReferTo(RecordCollection& source, std::vector<int32_t> indexes) {
  FreeAll();
  if (source.source_ != nullptr) source.TakeCopies();
  source_ = &source;
  refs_ = std::move(indexes);
  source.referrers_.push_back(this);
}

void RecordCollection::BeforeChange() {
  TakeCopies();
  GiveCopies();
}

void RecordCollection::GiveCopies() {
  while (!referrers_.empty()) referrers_.back()->TakeCopies();
}

void RecordCollection::TakeCopies() {
  if (source_ == nullptr) return;
  records_.clear();
  records_.reserve(refs_.size());
  for (const int32_t i : refs_) records_.push_back(source_->records_[static_cast<size_t>(i)]);
  Forget();
}

void RecordCollection::Forget() {
  if (source_ == nullptr) return;
  std::vector<RecordCollection*>& others = source_->referrers_;
  others.erase(std::remove(others.begin(), others.end(), this), others.end());
  source_ = nullptr;
  refs_ = std::vector<int32_t>();
}

int32_t RecordCollection::NamePlace(std::string_view name) const {
  const divers::Text form = divers::ComparisonForm(name);
  return NamePlaceOfForm(form.view());
}

int32_t RecordCollection::NamePlaceOfForm(std::string_view form) const {
  int32_t low = 0;
  int32_t high = ItemCount();
  while (low < high) {
    const int32_t mid = low + (high - low) / 2;
    if (CompareStoredName(At(mid).NameBytes(), form) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

int32_t RecordCollection::FindByName(std::string_view name) const {
  const divers::Text form = divers::ComparisonForm(name);
  const int32_t count = ItemCount();
  if (key_kind_ == KeyKind::kName && ordered_) {
    const int32_t at = NamePlaceOfForm(form.view());
    if (at < count && CompareStoredName(At(at).NameBytes(), form.view()) == 0) return at;
    return -1;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (CompareStoredName(At(i).NameBytes(), form.view()) == 0) return i;
  }
  return -1;
}

int32_t RecordCollection::SearchCustomer(char field, bool prefix, std::string_view pattern,
                                         int32_t start) const {
  const divers::Text wanted = divers::ComparisonForm(pattern);
  if (start < 0) start = 0;
  if (wanted.empty()) return start;
  const bool by_name = UpperAscii(field) == 'N';
  const FormPattern pattern_form(wanted.view());
  // A field is made into its form (from the byte table, into a buffer here) only when it
  // spells every byte of the pattern: a search through the whole collection builds no text
  // for most of its records.
  char name_form[2 * Name::kCapacity + 2];
  char comment_form[2 * Comment::kCapacity + 2];
  const int32_t count = ItemCount();
  const size_t field_at = by_name ? 2 : 57;
  for (int32_t i = start; i < count; ++i) {
    // The records are far apart in memory: the fields of those a little ahead are fetched
    // while this one is tested.
    if (i + kSearchAhead < count) {
      const uint8_t* ahead = At(i + kSearchAhead).bytes.data() + field_at;
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 63);
    }
    const CustomerRecord& r = At(i);
    const uint8_t* stored = by_name ? r.NameBytes() : r.CommentBytes();
    const int capacity = by_name ? Name::kCapacity : Comment::kCapacity;
    if (prefix) {
      if (pattern_form.Begins(stored, capacity)) return i;
      continue;
    }
    if (!pattern_form.MayOccurIn(stored, capacity)) continue;
    const std::string_view text = by_name ? StoredForm(stored, Name::kCapacity, name_form)
                                          : StoredForm(stored, Comment::kCapacity, comment_form);
    if (text.find(wanted.view()) != std::string_view::npos) return i;
  }
  return -1;
}

}  // namespace customers
