#include "customers/record_collection.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

#include "divers/text_helpers.h"

namespace customers {
namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The comparison form maps every byte on its own (to nothing, one or two bytes), so a table of
// what it makes of each single byte gives the same text without building intermediate texts.
// A name of 40 characters gives at most 80 bytes, far below the 255 where the form cuts.
struct FormTable {
  uint8_t length[256];
  char text[256][2];
};

const FormTable& Forms() {
  static const FormTable table = [] {
    FormTable t{};
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      const divers::Text form = divers::ComparisonForm(std::string_view(&c, 1));
      t.length[b] = static_cast<uint8_t>(std::min(form.length(), 2));
      for (int i = 0; i < t.length[b]; ++i) t.text[b][i] = form.view()[i];
    }
    return t;
  }();
  return table;
}

// memcmp of the first n <= 24 bytes of two inline keys, a word at a time: the keys are compared
// for every record of a load and of a search.
int CompareKeyBytes(const uint8_t* a, const uint8_t* b, int n) {
  static_assert(std::endian::native == std::endian::little);
  for (int i = 0; i < n; i += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) {
      const int at = i + std::countr_zero(x ^ y) / 8;
      return at < n ? int{a[at]} - int{b[at]} : 0;
    }
  }
  return 0;
}

}  // namespace

RecordCollection::Entry RecordCollection::MakeEntry(const CustomerRecord& record) {
  Entry entry;
  entry.record = record;
  FillKey(&entry);
  return entry;
}

void RecordCollection::FillKey(Entry* entry) {
  // Only the inline part of the form is written; the rest of the name only adds to its length.
  // The table holds zeros after a form shorter than two bytes, so the key ends in zeros.
  const FormTable& t = Forms();
  const uint8_t* stored = entry->record.NameBytes();
  const int n = std::min<int>(stored[0], Name::kCapacity);
  char key[kKeyInline + 2] = {};
  int length = 0;
  int i = 1;
  // No byte gives more than two, so the first kKeyInline / 2 bytes always fit.
  for (const int sure = std::min(n, kKeyInline / 2); i <= sure; ++i) {
    const uint8_t b = stored[i];
    std::memcpy(key + length, t.text[b], 2);
    length += t.length[b];
  }
  for (; i <= n && length < kKeyInline; ++i) {
    const uint8_t b = stored[i];
    std::memcpy(key + length, t.text[b], 2);
    length += t.length[b];
  }
  for (; i <= n; ++i) length += t.length[stored[i]];
  entry->key_length = static_cast<uint8_t>(length);
  std::memcpy(entry->key, key, kKeyInline);
}

int RecordCollection::CompareNames(const Entry& a, const Entry& b) {
  const int n = std::min({int{a.key_length}, int{b.key_length}, kKeyInline});
  const int c = CompareKeyBytes(a.key, b.key, n);
  if (c != 0) return c;
  if (a.key_length > kKeyInline && b.key_length > kKeyInline) {
    const divers::Text fa = divers::ComparisonForm(a.record.GetName().view());
    const divers::Text fb = divers::ComparisonForm(b.record.GetName().view());
    return fa.view().compare(fb.view());
  }
  return int{a.key_length} - int{b.key_length};
}

int RecordCollection::CompareName(const Entry& a, std::string_view form) {
  const int length = static_cast<int>(form.size());
  const int n = std::min({int{a.key_length}, length, kKeyInline});
  const int c = std::memcmp(a.key, form.data(), static_cast<size_t>(n));
  if (c != 0) return c;
  if (a.key_length > kKeyInline && length > kKeyInline) {
    return divers::ComparisonForm(a.record.GetName().view()).view().compare(form);
  }
  return int{a.key_length} - length;
}

int RecordCollection::CompareKeys(const Entry& a, const Entry& b) const {
  if (key_kind_ == KeyKind::kName) return CompareNames(a, b);
  const int32_t x = a.record.NextAppointment();
  const int32_t y = b.record.NextAppointment();
  return x < y ? -1 : (x > y ? 1 : 0);
}

int32_t RecordCollection::InsertPosition(const Entry& entry, bool* taken) const {
  size_t low = 0;
  size_t high = entries_.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (CompareKeys(entries_[mid], entry) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  *taken = low < entries_.size() && CompareKeys(entries_[low], entry) == 0;
  return static_cast<int32_t>(low);
}

void RecordCollection::Place(const Entry& entry) {
  bool taken = false;
  const int32_t at = InsertPosition(entry, &taken);
  if (taken && !allows_equal_keys()) return;
  entries_.insert(entries_.begin() + at, entry);
}

void RecordCollection::InsertRecord(std::span<const uint8_t> record) {
  if (loading_) {
    // Built in place: a load of a million records copies each one once.
    Entry& entry = entries_.emplace_back();
    std::memcpy(entry.record.bytes.data(), record.data(),
                std::min<size_t>(record.size(), CustomerRecord::kSize));
    FillKey(&entry);
    // The order is checked while the previous entry is still at hand, so that a file already
    // in collection order is not read through a second time.
    const size_t n = entries_.size();
    if (n >= 2 + load_start_ && (load_sorted_ || load_strict_)) {
      const int c = CompareKeys(entries_[n - 2], entry);
      if (c > 0) load_sorted_ = false;
      if (c == 0) load_strict_ = false;
    }
    return;
  }
  CustomerRecord copy;
  std::memcpy(copy.bytes.data(), record.data(), std::min<size_t>(record.size(), copy.bytes.size()));
  Place(MakeEntry(copy));
}

void RecordCollection::BeginLoad(int32_t expected_count) {
  loading_ = true;
  load_start_ = entries_.size();
  load_sorted_ = true;
  load_strict_ = true;
  const size_t wanted = entries_.size() + static_cast<size_t>(std::max(expected_count, 0));
  if (wanted > entries_.capacity()) entries_.reserve(wanted);
}

void RecordCollection::EndLoad() {
  loading_ = false;
  ordered_ = true;
  const size_t n = entries_.size();
  if (n < 2) return;
  // A file the program wrote is in collection order already, as the load has seen; records
  // that stood in the collection before the load join the order check here.
  bool sorted = load_sorted_;
  bool strict = load_strict_;
  if (load_start_ > 0 && load_start_ < n) {
    const int c = CompareKeys(entries_[load_start_ - 1], entries_[load_start_]);
    if (c > 0) sorted = false;
    if (c == 0) strict = false;
  }
  for (size_t i = 1; i < load_start_ && sorted; ++i) {
    const int c = CompareKeys(entries_[i - 1], entries_[i]);
    if (c > 0) sorted = false;
    if (c == 0) strict = false;
  }
  if (sorted && strict) return;
  if (sorted && allows_equal_keys()) {
    // Each record went before the equal ones read earlier: every run of equal dates turns round.
    size_t run = 0;
    for (size_t i = 1; i <= n; ++i) {
      if (i == n || CompareKeys(entries_[run], entries_[i]) != 0) {
        std::reverse(entries_.begin() + run, entries_.begin() + i);
        run = i;
      }
    }
    return;
  }

  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  const bool by_date = allows_equal_keys();
  std::sort(order.begin(), order.end(), [&](uint32_t i, uint32_t j) {
    const int c = CompareKeys(entries_[i], entries_[j]);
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
      if (out > 0 && CompareKeys(entries_[order[out - 1]], entries_[order[i]]) == 0) {
        dropped.push_back(order[i]);
      } else {
        order[out++] = order[i];
      }
    }
    kept = out;
    std::copy(dropped.begin(), dropped.end(), order.begin() + static_cast<ptrdiff_t>(out));
  }
  // Put entry order[k] at k, following each cycle of the permutation with one spare entry.
  std::vector<bool> done(n, false);
  for (size_t start = 0; start < n; ++start) {
    if (done[start]) continue;
    if (order[start] == start) {
      done[start] = true;
      continue;
    }
    const Entry spare = entries_[start];
    size_t k = start;
    for (;;) {
      const size_t from = order[k];
      done[k] = true;
      if (from == start) {
        entries_[k] = spare;
        break;
      }
      entries_[k] = entries_[from];
      k = from;
    }
  }
  entries_.resize(kept);
}

void RecordCollection::Overwrite(int32_t index, const CustomerRecord& record) {
  Entry entry = MakeEntry(record);
  if (key_kind_ == KeyKind::kName && ordered_) {
    const bool after_previous = index == 0 || CompareNames(entries_[index - 1], entry) < 0;
    const bool before_next =
        index + 1 >= ItemCount() || CompareNames(entry, entries_[index + 1]) < 0;
    if (!after_previous || !before_next) ordered_ = false;
  }
  entries_[index] = entry;
}

bool RecordCollection::InsertCopy(const CustomerRecord& record) {
  modified_ = true;
  const Entry entry = MakeEntry(record);
  bool taken = false;
  const int32_t at = InsertPosition(entry, &taken);
  if (taken && !allows_equal_keys()) return false;
  entries_.insert(entries_.begin() + at, entry);
  return true;
}

void RecordCollection::AppendInOrder(const RecordCollection& from, int32_t index) {
  entries_.push_back(from.entries_[index]);
}

void RecordCollection::DeleteAt(int32_t index) {
  entries_.erase(entries_.begin() + index);
  modified_ = true;
}

void RecordCollection::FreeAll() {
  entries_.clear();
  ordered_ = true;
}

int32_t RecordCollection::FindByName(std::string_view name) const {
  const divers::Text form = divers::ComparisonForm(name);
  if (key_kind_ == KeyKind::kName && ordered_) {
    size_t low = 0;
    size_t high = entries_.size();
    while (low < high) {
      const size_t mid = low + (high - low) / 2;
      if (CompareName(entries_[mid], form.view()) < 0) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    if (low < entries_.size() && CompareName(entries_[low], form.view()) == 0) {
      return static_cast<int32_t>(low);
    }
    return -1;
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (CompareName(entries_[i], form.view()) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t RecordCollection::SearchCustomer(char field, bool prefix, std::string_view pattern,
                                         int32_t start) const {
  const divers::Text wanted = divers::ComparisonForm(pattern);
  if (start < 0) start = 0;
  if (wanted.empty()) return start;
  const bool by_name = UpperAscii(field) == 'N';
  for (int32_t i = start; i < ItemCount(); ++i) {
    const Entry& entry = entries_[i];
    divers::Text form;
    if (by_name && entry.key_length <= kKeyInline) {
      form = divers::Text(
          std::string_view(reinterpret_cast<const char*>(entry.key), entry.key_length));
    } else if (by_name) {
      form = divers::ComparisonForm(entry.record.GetName().view());
    } else {
      form = divers::ComparisonForm(entry.record.GetComment().view());
    }
    const std::string_view text = form.view();
    const bool match = prefix ? text.substr(0, wanted.length()) == wanted.view()
                              : text.find(wanted.view()) != std::string_view::npos;
    if (match) return i;
  }
  return -1;
}

}  // namespace customers
