#include "customers/record_collection.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "customers/form_pattern.h"
#include "customers/name_comparison.h"
#include "customers/name_order.h"
#include "customers/table_order.h"
#include "divers/text_helpers.h"
#include "platform/large_memory.h"
#include "platform/parallel_work.h"

namespace customers {
namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// How many records ahead a search fetches the fields it will test.
constexpr int32_t kSearchAhead = 24;

// A load through a shared reader goes through the records in parts of this many, each on
// whichever thread is free.
constexpr size_t kSharedPart = 8192;

int Parts(size_t records) { return static_cast<int>((records + kSharedPart - 1) / kSharedPart); }

// The records [first, end) of part of n records.
struct PartBounds {
  size_t first;
  size_t end;
};
PartBounds Part(int part, size_t n) {
  const size_t first = static_cast<size_t>(part) * kSharedPart;
  return {first, std::min(n, first + kSharedPart)};
}

// Where a record's stored name lies in it (as NameBytes gives it), and its length (count byte
// and characters).
constexpr size_t kNameAt = 2;
constexpr size_t kStoredName = 1 + Name::kCapacity;

// The records that the copy into name order reads at a time.
constexpr size_t kReadBlock = 1024;

// How many records ahead the copy into name order asks for the places it writes.
constexpr size_t kPlaceAhead = 32;

// Asks for every cache line of a record, or with for_write of a place about to be written.
template <bool for_write = false>
void Prefetch(const CustomerRecord& record) {
  const char* at = reinterpret_cast<const char*>(record.bytes.data());
  for (size_t line = 0; line < sizeof(CustomerRecord); line += 64) {
    __builtin_prefetch(at + line, for_write);
  }
  __builtin_prefetch(at + sizeof(CustomerRecord) - 1, for_write);
}

// Reads the n records of reader in file order, in parts on several threads and a block at a
// time, and hands each to visit(index, record, end of its part). False when a read failed;
// the records of that block and after it in its part are not visited then.
template <typename Visit>
bool ReadInBlocks(platform::SharedReader& reader, size_t n, const Visit& visit) {
  std::atomic<bool> failed{false};
  platform::RunInParallel(Parts(n), n, [&](int part) {
    const auto [first, end] = Part(part, n);
    std::unique_ptr<CustomerRecord[]> block(new CustomerRecord[kReadBlock]);
    for (size_t at = first; at < end; at += kReadBlock) {
      const size_t block_end = std::min(end, at + kReadBlock);
      if (!reader.Read(at * CustomerRecord::kSize, (block_end - at) * CustomerRecord::kSize,
                       block[0].bytes.data())) {
        failed.store(true);
        return;
      }
      for (size_t i = at; i < block_end; ++i) visit(i, block[i - at], end);
    }
  });
  return !failed.load();
}

// Reads the records of a part straight to their places at into, which are made present first.
// False when the read failed.
bool ReadPartToPlace(platform::SharedReader& reader, PartBounds part, CustomerRecord* into) {
  const size_t size = (part.end - part.first) * CustomerRecord::kSize;
  platform::PrefaultLarge(into + part.first, size);
  return reader.Read(part.first * CustomerRecord::kSize, size, into[part.first].bytes.data());
}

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

bool RecordCollection::Place(const CustomerRecord& record) {
  bool taken = false;
  const int32_t at = InsertPosition(record, &taken);
  if (taken && !allows_equal_keys()) return false;
  if (source_ != nullptr) {
    refs_.insert(refs_.begin() + at, OwnCopy(record));
    return true;
  }
  // The lists that refer to this table follow its records to their new places: no list copies
  // its records for a new customer.
  for (RecordCollection* other : referrers_) other->SourceInserted(at);
  records_.insert(static_cast<size_t>(at), record);
  return true;
}

void RecordCollection::InsertRecord(std::span<const uint8_t> record) {
  CustomerRecord copy;
  std::memcpy(copy.bytes.data(), record.data(), std::min<size_t>(record.size(), copy.bytes.size()));
  if (!loading_) {
    Place(copy);
    return;
  }
  BeforeChange();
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

bool RecordCollection::TakeShared(platform::SharedReader& reader, int32_t count,
                                  size_t record_size) {
  const size_t n = static_cast<size_t>(std::max(count, 0));
  if (!loading_ || source_ != nullptr || record_size != CustomerRecord::kSize || n == 0 ||
      !records_.empty() || records_.capacity() < n || reader.size() < n * CustomerRecord::kSize) {
    return false;
  }
  const bool taken =
      key_kind_ == KeyKind::kName ? TakeInNameOrder(reader, n) : TakeAsStored(reader, n);
  load_sorted_ = true;
  load_strict_ = true;
  if (!taken) {
    records_.truncate(0);
    return false;
  }
  if (key_kind_ != KeyKind::kName) NoteLoadOrder(0);
  return true;
}

bool RecordCollection::TakeAsStored(platform::SharedReader& reader, size_t n) {
  CustomerRecord* const into = records_.Tail();
  std::atomic<bool> failed{false};
  platform::RunInParallel(Parts(n), n, [&](int part) {
    if (!ReadPartToPlace(reader, Part(part, n), into)) failed.store(true);
  });
  if (failed.load()) return false;
  records_.Extend(n);
  return true;
}

bool RecordCollection::TakeInNameOrder(platform::SharedReader& reader, size_t n) {
  CustomerRecord* const into = records_.Tail();
  const int parts = Parts(n);
  std::atomic<bool> failed{false};
  // A file in name order, as the program writes it, is read part by part to its place, each
  // part's order checked while it is at hand; the first part out of order stops the reads.
  std::atomic<bool> out_of_order{false};
  platform::RunInParallel(parts, n, [&](int part) {
    if (out_of_order.load(std::memory_order_relaxed)) return;
    const PartBounds bounds = Part(part, n);
    const auto [first, end] = bounds;
    if (!ReadPartToPlace(reader, bounds, into)) {
      failed.store(true);
      return;
    }
    // The record before the part need not have arrived yet: its name is read on its own.
    if (first > 0) {
      uint8_t before[kStoredName];
      if (!reader.Read((first - 1) * CustomerRecord::kSize + kNameAt, kStoredName, before)) {
        failed.store(true);
        return;
      }
      if (CompareStoredNames(before, into[first].NameBytes()) >= 0) {
        out_of_order.store(true, std::memory_order_relaxed);
        return;
      }
    }
    for (size_t i = first + 1; i < end; ++i) {
      if (CompareStoredNames(into[i - 1].NameBytes(), into[i].NameBytes()) >= 0) {
        out_of_order.store(true, std::memory_order_relaxed);
        return;
      }
    }
  });
  if (failed.load()) return false;
  if (!out_of_order.load()) {
    records_.Extend(n);
    return true;
  }
  // Out of order. The table's memory holds what the sort needs until the records arrive: the
  // names side by side at its start, the sort keys at its end, so that neither costs memory of
  // its own, and the names are read for the keys and compared without the rest of the records.
  // The two take 41 and 32 of each record's 175 bytes: they never meet.
  uint8_t* const table = into->bytes.data();
  const size_t table_bytes = n * CustomerRecord::kSize;
  platform::PrefaultLarge(table, table_bytes);
  uint8_t* const names = table;
  const bool names_read =
      ReadInBlocks(reader, n, [&](size_t i, const CustomerRecord& record, size_t) {
        std::memcpy(names + i * kStoredName, record.NameBytes(), kStoredName);
      });
  if (!names_read) return false;
  const size_t key_bytes = NameOrder::RoomFor(n);
  size_t kept = 0;
  std::unique_ptr<uint32_t[]> place(new uint32_t[n]);
  {
    NameOrder order({names, kStoredName}, n, {table + table_bytes - key_bytes, key_bytes});
    kept = order.kept();
    const std::span<const uint32_t> record_at = order.order();
    platform::RunInParallel(parts, n, [&](int part) {
      const auto [first, end] = Part(part, n);
      for (size_t k = first; k < end; ++k) place[record_at[k]] = static_cast<uint32_t>(k);
    });
  }
  // Each record is read once more, in file order, and goes straight to its place; the names
  // and keys are written over.
  const bool records_read =
      ReadInBlocks(reader, n, [&](size_t i, const CustomerRecord& record, size_t end) {
        if (i + kPlaceAhead < end) Prefetch<true>(into[place[i + kPlaceAhead]]);
        std::memcpy(into + place[i], &record, sizeof(CustomerRecord));
      });
  if (!records_read) return false;
  records_.Extend(n);
  records_.truncate(kept);
  return true;
}

void RecordCollection::PrefetchItem(int32_t index) const { Prefetch(At(index)); }

std::span<const uint8_t> RecordCollection::StoredItems(size_t record_size) const {
  static_assert(sizeof(CustomerRecord) == CustomerRecord::kSize, "records stand as in the file");
  if (source_ != nullptr || record_size != CustomerRecord::kSize || records_.empty()) return {};
  return {records_[0].bytes.data(), records_.size() * CustomerRecord::kSize};
}

void RecordCollection::NoteLoadOrder(size_t first) {
  // The order is checked while the previous record is still at hand, so that a file already in
  // collection order is not read through a second time.
  for (size_t i = std::max(first, load_start_ + 1); i < records_.size(); ++i) {
    // Once a record is out of order the load sorts, and equal keys no longer matter.
    if (!load_sorted_) return;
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
  if (records_.size() < 2) return;
  const LoadOrder seen = SeenOrder();
  if (seen.sorted && seen.strict) return;
  if (seen.sorted && allows_equal_keys()) {
    TurnRunsOfEqualDates();
    return;
  }
  if (allows_equal_keys()) {
    std::vector<uint32_t> order = OrderByDate();
    MoveIntoOrder(records_.data(), order);
    return;
  }
  NameOrder order({records_[0].NameBytes(), sizeof(CustomerRecord)}, records_.size());
  MoveIntoOrder(records_.data(), order.order());
  records_.truncate(order.kept());
}

RecordCollection::LoadOrder RecordCollection::SeenOrder() const {
  // A file the program wrote is in collection order already, as the load has seen; records
  // that stood in the collection before the load join the order check here.
  LoadOrder seen{load_sorted_, load_strict_};
  auto note = [&](size_t i) {
    const int c = CompareKeys(records_[i - 1], records_[i]);
    if (c > 0) seen.sorted = false;
    if (c == 0) seen.strict = false;
  };
  if (load_start_ > 0 && load_start_ < records_.size()) note(load_start_);
  for (size_t i = 1; i < load_start_ && seen.sorted; ++i) note(i);
  return seen;
}

void RecordCollection::TurnRunsOfEqualDates() {
  // Each record went before the equal ones read earlier: every run of equal dates turns round.
  const size_t n = records_.size();
  size_t run = 0;
  for (size_t i = 1; i <= n; ++i) {
    if (i == n || CompareKeys(records_[run], records_[i]) != 0) {
      std::reverse(records_.data() + run, records_.data() + i);
      run = i;
    }
  }
}

std::vector<uint32_t> RecordCollection::OrderByDate() const {
  // Each record's date and index in one number, so that the sort compares numbers in one array
  // instead of dates in records that lie anywhere: the date with its sign bit turned over, so
  // that unsigned order is date order, and below it the index turned round, so that of equal
  // dates the later record stands first.
  const size_t n = records_.size();
  std::vector<uint64_t> keys(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t date = static_cast<uint32_t>(records_[i].NextAppointment()) ^ 0x80000000u;
    keys[i] = uint64_t{date} << 32 | (0xFFFFFFFFu - static_cast<uint32_t>(i));
  }
  std::sort(keys.begin(), keys.end());
  std::vector<uint32_t> order(n);
  for (size_t k = 0; k < n; ++k) order[k] = 0xFFFFFFFFu - static_cast<uint32_t>(keys[k]);
  return order;
}

void RecordCollection::Overwrite(int32_t index, const CustomerRecord& record) {
  if (key_kind_ == KeyKind::kName && ordered_) {
    const bool after_previous =
        index == 0 || CompareStoredNames(At(index - 1).NameBytes(), record.NameBytes()) < 0;
    const bool before_next = index + 1 >= ItemCount() ||
                             CompareStoredNames(record.NameBytes(), At(index + 1).NameBytes()) < 0;
    if (!after_previous || !before_next) ordered_ = false;
  }
  if (source_ != nullptr) {
    int32_t& ref = refs_[static_cast<size_t>(index)];
    if (ref >= 0) {
      ref = OwnCopy(record);
    } else {
      records_[static_cast<size_t>(~ref)] = record;
    }
    return;
  }
  // The record stays in place: only the collections that refer to it need a copy of it.
  for (RecordCollection* other : referrers_) other->KeepRecordOf(index);
  records_[static_cast<size_t>(index)] = record;
}

bool RecordCollection::InsertCopy(const CustomerRecord& record) {
  modified_ = true;
  return Place(record);
}

void RecordCollection::DeleteAt(int32_t index) {
  modified_ = true;
  if (source_ != nullptr) {
    const int32_t ref = refs_[static_cast<size_t>(index)];
    if (ref < 0) free_.push_back(~ref);
    refs_.erase(refs_.begin() + index);
    return;
  }
  // A list that holds the customer takes a copy of that one record; the others follow theirs.
  for (RecordCollection* other : referrers_) other->SourceErased(index);
  records_.erase(static_cast<size_t>(index));
}

void RecordCollection::FreeAll() {
  // Records others refer to are copied for them; records of another collection are let go.
  Forget();
  GiveCopies();
  records_.clear();
  ordered_ = true;
}

int32_t RecordCollection::OwnCopy(const CustomerRecord& record) {
  if (!free_.empty()) {
    const int32_t k = free_.back();
    free_.pop_back();
    records_[static_cast<size_t>(k)] = record;
    return ~k;
  }
  records_.push_back(record);
  return ~static_cast<int32_t>(records_.size() - 1);
}

void RecordCollection::KeepRecordOf(int32_t source_index) {
  // An entry stands for each source record at most once; the entries are a plain array, read
  // through in a fraction of a millisecond even for the longest list.
  const auto at = std::find(refs_.begin(), refs_.end(), source_index);
  if (at != refs_.end()) *at = OwnCopy(source_->records_[static_cast<size_t>(source_index)]);
}

void RecordCollection::SourceInserted(int32_t at) {
  for (int32_t& ref : refs_) {
    if (ref >= at) ++ref;
  }
}

void RecordCollection::SourceErased(int32_t at) {
  for (int32_t& ref : refs_) {
    if (ref == at) {
      ref = OwnCopy(source_->records_[static_cast<size_t>(at)]);
    } else if (ref > at) {
      --ref;
    }
  }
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
  RecordStore copies;
  copies.reserve(refs_.size());
  // The records lie all over the source (a due list is in another order than the table): those
  // a little ahead are fetched while one is copied.
  constexpr int32_t kAhead = 16;
  const int32_t n = ItemCount();
  for (int32_t k = 0; k < n; ++k) {
    if (k + kAhead < n) Prefetch(At(k + kAhead));
    copies.push_back(At(k));
  }
  records_.swap(copies);
  Forget();
}

void RecordCollection::Forget() {
  if (source_ == nullptr) return;
  std::vector<RecordCollection*>& others = source_->referrers_;
  others.erase(std::remove(others.begin(), others.end(), this), others.end());
  source_ = nullptr;
  refs_ = std::vector<int32_t>();
  free_ = std::vector<int32_t>();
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
    // A due list's records lie all over the table: the names a little ahead are fetched while
    // this one is compared.
    if (i + kSearchAhead < count) __builtin_prefetch(At(i + kSearchAhead).NameBytes());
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
  // No field is made into its form: the pattern is compared with each one as its bytes are
  // mapped, and most fields are passed over after a look at a few of their bytes.
  const FormPattern pattern_form(wanted.view());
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
    if (pattern_form.OccursIn(stored, capacity)) return i;
  }
  return -1;
}

}  // namespace customers
