#include "customers/name_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "divers/text_helpers.h"
#include "platform/large_memory.h"
#include "platform/parallel_work.h"

namespace customers {
namespace {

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

// The bytes of a stored name (its length byte first) as far as they count.
int StoredLength(const uint8_t* stored) { return std::min<int>(stored[0], Name::kCapacity); }

// The first byte of a stored name's comparison form; 0 when the form is empty.
int FirstFormByte(const uint8_t* stored) {
  const FormTable& t = Forms();
  const int n = StoredLength(stored);
  for (int i = 1; i <= n; ++i) {
    if (t.length[stored[i]] != 0) return static_cast<uint8_t>(t.text[stored[i]][0]);
  }
  return 0;
}

// A stored name's comparison form, one byte after another without building it.
class FormCursor {
 public:
  FormCursor(const uint8_t* begin, const uint8_t* end) : table_(Forms()), next_(begin), end_(end) {}
  // The next byte of the form, -1 after its end (so that the shorter of two equal beginnings
  // comes first).
  int Next() {
    if (held_ >= 0) {
      const int b = held_;
      held_ = -1;
      return b;
    }
    const FormTable& t = table_;
    while (next_ < end_) {
      const uint8_t b = *next_++;
      if (t.length[b] == 0) continue;
      if (t.length[b] == 2) held_ = static_cast<uint8_t>(t.text[b][1]);
      return static_cast<uint8_t>(t.text[b][0]);
    }
    return -1;
  }

 private:
  const FormTable& table_;
  const uint8_t* next_;
  const uint8_t* end_;
  int held_ = -1;
};

// A record's place in the sort: the first kKeyInline bytes of its name's comparison form as
// three words that compare as numbers the way the bytes compare (zeros after a shorter form: no
// form holds a zero), the whole form's length and the record's index.
constexpr int kKeyInline = 24;
struct NameSortKey {
  uint64_t word[3];
  uint32_t index;
  uint8_t length;
};

// <0, 0, >0 as the names of two keys compare in comparison form.
int CompareNames(const NameSortKey& a, const NameSortKey& b, const StoredNames& names) {
  for (int w = 0; w < 3; ++w) {
    if (a.word[w] != b.word[w]) return a.word[w] < b.word[w] ? -1 : 1;
  }
  if (a.length > kKeyInline && b.length > kKeyInline) {
    return CompareStoredNames(names(a.index), names(b.index));
  }
  return int{a.length} - int{b.length};
}

// Byte depth of a key's form, 0 at and after the form's end.
int KeyByte(const NameSortKey& key, int depth) {
  return static_cast<int>((key.word[depth / 8] >> (56 - 8 * (depth % 8))) & 0xFF);
}

// How many bytes from depth on, up to the end of depth's word, all keys share.
int SharedBytes(const NameSortKey* first, const NameSortKey* last, int depth) {
  const int word = depth / 8;
  const int skip = depth % 8;
  uint64_t differ = 0;
  for (const NameSortKey* k = first; k != last; ++k) differ |= k->word[word] ^ first->word[word];
  differ &= ~uint64_t{0} >> (8 * skip);
  return (differ == 0 ? 8 : std::countl_zero(differ) / 8) - skip;
}

// The keys are built in parts of this many records, each on whichever thread is free: small
// parts, so that a thread slowed by other work on the machine holds up little.
constexpr size_t kKeysPerPart = 16384;

// Below this many keys a comparison sort is quicker than another radix pass.
constexpr ptrdiff_t kSmallSort = 64;

// Keys that agree in the bytes of their forms before depth.
struct KeyRange {
  NameSortKey* first;
  NameSortKey* last;
  int depth;
  size_t size() const { return static_cast<size_t>(last - first); }
};

// One step of the sort: a few keys, or keys that agree in all their inline bytes, are sorted at
// once; the others go into buckets by their byte at the first depth where they differ, in
// place, each bucket filled from its start. Keys whose forms end there are equal and sorted by
// index. Each bucket that still needs sorting goes to more(range).
template <typename More>
void SplitRange(KeyRange range, const StoredNames& names, More more) {
  auto by_index = [](const NameSortKey& a, const NameSortKey& b) { return a.index < b.index; };
  NameSortKey* const first = range.first;
  NameSortKey* const last = range.last;
  int depth = range.depth;
  for (;;) {
    const ptrdiff_t n = last - first;
    if (n <= kSmallSort || depth == kKeyInline) {
      std::sort(first, last, [&](const NameSortKey& a, const NameSortKey& b) {
        const int c = CompareNames(a, b, names);
        return c != 0 ? c < 0 : a.index < b.index;
      });
      return;
    }
    size_t count[256] = {};
    for (const NameSortKey* k = first; k != last; ++k) ++count[KeyByte(*k, depth)];
    if (count[KeyByte(*first, depth)] == static_cast<size_t>(n)) {
      // A byte that all keys share needs no pass, nor do those after it that they share too; a
      // zero among them means that all forms end there and are equal.
      const int shared = SharedBytes(first, last, depth);
      for (int i = 0; i < shared; ++i) {
        if (KeyByte(*first, depth + i) == 0) {
          std::sort(first, last, by_index);
          return;
        }
      }
      depth += shared;
      continue;
    }
    int low = 0;
    while (count[low] == 0) ++low;
    int high = 255;
    while (count[high] == 0) --high;
    size_t end[256];
    size_t next[256];
    size_t at = 0;
    for (int b = low; b <= high; ++b) {
      next[b] = at;
      at += count[b];
      end[b] = at;
    }
    for (int b = low; b <= high; ++b) {
      while (next[b] < end[b]) {
        NameSortKey& slot = first[next[b]];
        for (int c = KeyByte(slot, depth); c != b; c = KeyByte(slot, depth)) {
          std::swap(slot, first[next[c]++]);
        }
        ++next[b];
      }
    }
    if (low == 0) std::sort(first, first + count[0], by_index);
    for (int b = std::max(low, 1); b <= high; ++b) {
      if (count[b] > 1) more(KeyRange{first + (end[b] - count[b]), first + end[b], depth + 1});
    }
    return;
  }
}

void SortRange(KeyRange range, const StoredNames& names) {
  SplitRange(range, names, [&](KeyRange bucket) { SortRange(bucket, names); });
}

NameSortKey MakeNameSortKey(const uint8_t* stored, uint32_t index) {
  // Only the inline part of the form is written; the rest of the name only adds to its length.
  // The table holds zeros after a form shorter than two bytes, so the key ends in zeros.
  const FormTable& t = Forms();
  const int n = StoredLength(stored);
  uint8_t key[kKeyInline + 2] = {};
  int length = 0;
  int i = 1;
  for (; i <= n && length < kKeyInline; ++i) {
    const uint8_t b = stored[i];
    std::memcpy(key + length, t.text[b], 2);
    length += t.length[b];
  }
  for (; i <= n; ++i) length += t.length[stored[i]];
  NameSortKey out;
  static_assert(std::endian::native == std::endian::little);
  for (int w = 0; w < 3; ++w) {
    uint64_t bytes;
    std::memcpy(&bytes, key + 8 * w, 8);
    out.word[w] = __builtin_bswap64(bytes);
  }
  out.index = index;
  out.length = static_cast<uint8_t>(length);
  return out;
}

// Sorts the keys of each bucket, keys that agree before the bucket's depth, on several threads:
// large buckets are split further, all of one round at the same time, until each is small
// enough for one thread to take among many others; those are then sorted side by side.
void SortBuckets(const std::vector<KeyRange>& buckets, size_t total, const StoredNames& names) {
  const size_t ready_size =
      std::max<size_t>(kSmallSort, total / (4 * static_cast<size_t>(platform::WorkerCount())));
  std::vector<KeyRange> large;
  std::vector<KeyRange> ready;
  auto file = [&](const KeyRange& bucket) {
    (bucket.size() > ready_size ? large : ready).push_back(bucket);
  };
  for (const KeyRange& bucket : buckets) file(bucket);
  while (!large.empty()) {
    std::vector<KeyRange> splitting;
    splitting.swap(large);
    // Room for every bucket a split can give, taken here, so that the threads allocate nothing.
    std::vector<std::vector<KeyRange>> split(splitting.size());
    for (std::vector<KeyRange>& into : split) into.reserve(256);
    size_t keys = 0;
    for (const KeyRange& range : splitting) keys += range.size();
    platform::RunInParallel(static_cast<int>(splitting.size()), keys, [&](int i) {
      SplitRange(splitting[static_cast<size_t>(i)], names,
                 [&](KeyRange bucket) { split[static_cast<size_t>(i)].push_back(bucket); });
    });
    for (const std::vector<KeyRange>& into : split) {
      for (const KeyRange& bucket : into) file(bucket);
    }
  }
  // The largest first, so that no thread is left with a large one at the end.
  std::sort(ready.begin(), ready.end(),
            [](const KeyRange& a, const KeyRange& b) { return a.size() > b.size(); });
  platform::RunInParallel(static_cast<int>(ready.size()), total,
                          [&](int i) { SortRange(ready[static_cast<size_t>(i)], names); });
}

}  // namespace

int CompareStoredNames(const uint8_t* a, const uint8_t* b) {
  const int na = StoredLength(a);
  const int nb = StoredLength(b);
  const uint8_t* pa = a + 1;
  const uint8_t* pb = b + 1;
  const int common = std::min(na, nb);
  int p = 0;
  for (; p + 8 <= common; p += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, pa + p, 8);
    std::memcpy(&y, pb + p, 8);
    if (x != y) {
      p += std::countr_zero(x ^ y) / 8;
      break;
    }
  }
  while (p < common && pa[p] == pb[p]) ++p;
  FormCursor x(pa + p, pa + na);
  FormCursor y(pb + p, pb + nb);
  for (;;) {
    const int cx = x.Next();
    const int cy = y.Next();
    if (cx != cy) return cx - cy;
    if (cx < 0) return 0;
  }
}

int CompareStoredName(const uint8_t* stored, std::string_view form) {
  FormCursor x(stored + 1, stored + 1 + StoredLength(stored));
  for (const char f : form) {
    const int cx = x.Next();
    const int cy = static_cast<uint8_t>(f);
    if (cx != cy) return cx - cy;
  }
  return x.Next() < 0 ? 0 : 1;
}

FormPattern::FormPattern(std::string_view form) : form_(form) {
  const FormTable& t = Forms();
  for (int b = 0; b < 256; ++b) {
    for (int i = 0; i < t.length[b]; ++i) {
      if (t.text[b][i] == form.front()) starts_[b] |= static_cast<uint8_t>(1 << i);
    }
  }
  // A place is worth comparing when the form there begins with the pattern's first two bytes, as
  // far as a byte and the one after it tell: one that the form drops leaves the question open.
  const int second = form.size() > 1 ? static_cast<uint8_t>(form[1]) : -1;
  auto begins_with_second = [&](int b) {
    return second < 0 || t.length[b] == 0 || static_cast<uint8_t>(t.text[b][0]) == second;
  };
  for (int a = 0; a < 256; ++a) {
    if (starts_[a] == 0) continue;
    const bool own_second =
        second < 0 || (t.length[a] == 2 && static_cast<uint8_t>(t.text[a][1]) == second);
    for (int b = 0; b < 256; ++b) {
      const bool from_first =
          (starts_[a] & 1) && (t.length[a] == 2 ? own_second : begins_with_second(b));
      const bool from_second = (starts_[a] & 2) && begins_with_second(b);
      if (from_first || from_second) pairs_[a][b / 64] |= uint64_t{1} << (b % 64);
    }
  }
  // The scan by words needs the plain bytes that may start the pattern to be one byte, or one
  // letter in both cases; any high byte that may start it makes every high byte a place to look.
  int plain[2];
  int plains = 0;
  bool high = false;
  for (int b = 0; b < 256; ++b) {
    if (starts_[b] == 0) continue;
    if (b >= 0x80) {
      high = true;
    } else if (plains < 2) {
      plain[plains++] = b;
    } else {
      plains = 3;
    }
  }
  uint64_t fold = 0;
  if (plains == 2 && (plain[0] ^ plain[1]) == 0x20) {
    fold = 0x20;
  } else if (plains != 1) {
    return;
  }
  word_scan_ = std::endian::native == std::endian::little;
  word_fold_ = fold * 0x0101010101010101u;
  word_key_ = static_cast<uint64_t>(plain[0] | fold) * 0x0101010101010101u;
  word_high_ = high ? 0x8080808080808080u : 0;
}

bool FormPattern::Begins(const uint8_t* stored, int capacity) const {
  FormCursor x(stored + 1, stored + 1 + std::min<int>(stored[0], capacity));
  for (const char f : form_) {
    if (x.Next() != static_cast<uint8_t>(f)) return false;
  }
  return true;
}

bool FormPattern::OccursIn(const uint8_t* stored, int capacity) const {
  const uint8_t* text = stored + 1;
  const uint8_t* end = text + std::min<int>(stored[0], capacity);
  const uint8_t* at = text;
  // Eight bytes at a time, the places where the pattern's first byte may stand are found without
  // looking at each byte; every place found is then looked at as below.
  if (word_scan_) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    for (; end - at >= 8; at += 8) {
      uint64_t word;
      std::memcpy(&word, at, 8);
      const uint64_t differs = (word | word_fold_) ^ word_key_;
      // A bit for each byte that matches the key (and perhaps one above it), or is a high byte
      // when those may start the pattern.
      uint64_t hits = ((differs - kOnes) & ~differs & kHighs) | (word & word_high_);
      for (; hits != 0; hits &= hits - 1) {
        if (MatchesFrom(at + std::countr_zero(hits) / 8, end)) return true;
      }
    }
  }
  for (; at < end; ++at) {
    if (MatchesFrom(at, end)) return true;
  }
  return false;
}

bool FormPattern::MatchesFrom(const uint8_t* at, const uint8_t* end) const {
  const uint8_t starts = starts_[*at];
  if (starts == 0) return false;
  if (at + 1 < end && !MayStartAt(at[0], at[1])) return false;
  return ((starts & 1) && StandsAt(at, end, 0)) || ((starts & 2) && StandsAt(at, end, 1));
}

bool FormPattern::StandsAt(const uint8_t* from, const uint8_t* end, int half) const {
  const FormTable& t = Forms();
  const char* want = form_.data();
  const char* const want_end = want + form_.size();
  for (int i = half; i < t.length[*from]; ++i) {
    if (want == want_end) return true;
    if (t.text[*from][i] != *want++) return false;
  }
  for (const uint8_t* at = from + 1; want < want_end; ++at) {
    if (at == end) return false;
    const uint8_t b = *at;
    const int length = t.length[b];
    if (length == 0) continue;
    if (t.text[b][0] != *want++) return false;
    if (length == 2 && want < want_end && t.text[b][1] != *want++) return false;
  }
  return true;
}

NameOrder::NameOrder(const StoredNames& names, size_t count)
    : count_(count), bytes_(std::max<size_t>(count, 1) * sizeof(NameSortKey)) {
  static_assert(sizeof(NameSortKey) >= sizeof(uint32_t));
  memory_ = platform::AllocateLarge(bytes_);
  if (memory_ == nullptr) throw std::bad_alloc();
  // The keys go to their buckets all over this memory: its pages are made beforehand, side by
  // side, instead of one at a time as the keys reach them.
  platform::PrefaultLarge(memory_, bytes_);
  NameSortKey* const keys = static_cast<NameSortKey*>(memory_);
  // Each key goes straight into the bucket of its form's first byte: the parts count their
  // first bytes, so that each knows where its keys of each byte go. Within a bucket the keys
  // stand in the order of the records, as those of empty forms, all equal, must.
  const int parts = static_cast<int>((count + kKeysPerPart - 1) / kKeysPerPart);
  auto part_begin = [&](int part) {
    return std::min(count, static_cast<size_t>(part) * kKeysPerPart);
  };
  std::vector<std::array<size_t, 256>> next(static_cast<size_t>(parts));
  platform::RunInParallel(parts, count, [&](int part) {
    std::array<size_t, 256>& counts = next[static_cast<size_t>(part)];
    counts.fill(0);
    for (size_t i = part_begin(part); i < part_begin(part + 1); ++i) {
      ++counts[FirstFormByte(names(static_cast<uint32_t>(i)))];
    }
  });
  std::vector<KeyRange> buckets;
  size_t at = 0;
  for (int b = 0; b < 256; ++b) {
    const size_t begin = at;
    for (std::array<size_t, 256>& counts : next) {
      const size_t n = counts[static_cast<size_t>(b)];
      counts[static_cast<size_t>(b)] = at;
      at += n;
    }
    if (b > 0 && at - begin > 1) buckets.push_back({keys + begin, keys + at, 1});
  }
  platform::RunInParallel(parts, count, [&](int part) {
    std::array<size_t, 256>& to = next[static_cast<size_t>(part)];
    for (size_t i = part_begin(part); i < part_begin(part + 1); ++i) {
      const NameSortKey key =
          MakeNameSortKey(names(static_cast<uint32_t>(i)), static_cast<uint32_t>(i));
      keys[to[static_cast<size_t>(KeyByte(key, 0))]++] = key;
    }
  });
  SortBuckets(buckets, count, names);
  // The order is written over the keys it comes from: place k's entry lies in the first k * 4
  // bytes, below the keys still to be read (the key before is kept aside). The first record of
  // each name is kept; the dropped ones, few as a rule, follow the kept ones.
  uint8_t* const order = static_cast<uint8_t*>(memory_);
  std::vector<uint32_t> dropped;
  size_t out = 0;
  NameSortKey before{};
  for (size_t k = 0; k < count; ++k) {
    const NameSortKey key = keys[k];
    if (k > 0 && CompareNames(before, key, names) == 0) {
      dropped.push_back(key.index);
    } else {
      std::memcpy(order + out * sizeof(uint32_t), &key.index, sizeof(uint32_t));
      ++out;
    }
    before = key;
  }
  kept_ = out;
  if (!dropped.empty()) {
    std::memcpy(order + out * sizeof(uint32_t), dropped.data(), dropped.size() * sizeof(uint32_t));
  }
}

NameOrder::~NameOrder() { platform::FreeLarge(memory_, bytes_); }

}  // namespace customers
