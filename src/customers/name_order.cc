#include "customers/name_order.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "customers/name_comparison.h"
#include "platform/large_memory.h"
#include "platform/parallel_work.h"

namespace customers {
namespace {

// The first byte of a stored name's comparison form; 0 when the form is empty.
int FirstFormByte(const uint8_t* stored) {
  // A form's first byte is never zero, so the table's zero marks a byte that vanishes.
  const FormTable& t = Forms();
  const int n = StoredNameLength(stored);
  for (int i = 1; i <= n; ++i) {
    const uint8_t first = static_cast<uint8_t>(t.text[stored[i]][0]);
    if (first != 0) return first;
  }
  return 0;
}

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

// How many bytes from depth on all keys share, up to the end of the inline bytes: one look at
// each key for all its words, since names that share a byte tend to share many (a surname and
// the words after it).
int SharedBytes(const NameSortKey* first, const NameSortKey* last, int depth) {
  const int word = depth / 8;
  uint64_t differ[3] = {};
  for (const NameSortKey* k = first; k != last; ++k) {
    for (int w = word; w < 3; ++w) differ[w] |= k->word[w] ^ first->word[w];
  }
  differ[word] &= ~uint64_t{0} >> (8 * (depth % 8));
  for (int w = word; w < 3; ++w) {
    if (differ[w] != 0) return 8 * w + std::countl_zero(differ[w]) / 8 - depth;
  }
  return kKeyInline - depth;
}

// Whether a key's form ends (a zero byte) among the count bytes from depth on.
bool FormEndsWithin(const NameSortKey& key, int depth, int count) {
  for (int i = 0; i < count; ++i) {
    if (KeyByte(key, depth + i) == 0) return true;
  }
  return false;
}

// Keys of equal names, in the order of their records.
void SortByIndex(NameSortKey* first, NameSortKey* last) {
  std::sort(first, last,
            [](const NameSortKey& a, const NameSortKey& b) { return a.index < b.index; });
}

// Keys by their names, equal ones in the order of their records.
void SortByNames(NameSortKey* first, NameSortKey* last, const StoredNames& names) {
  std::sort(first, last, [&](const NameSortKey& a, const NameSortKey& b) {
    const int c = CompareNames(a, b, names);
    return c != 0 ? c < 0 : a.index < b.index;
  });
}

// The keys are built in parts of this many records, each on whichever thread is free: small
// parts, so that a thread slowed by other work on the machine holds up little.
constexpr size_t kKeysPerPart = 16384;

// How many records ahead the passes over the table ask for a record's name.
constexpr size_t kReadAhead = 16;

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
  NameSortKey* const first = range.first;
  NameSortKey* const last = range.last;
  int depth = range.depth;
  for (;;) {
    const ptrdiff_t n = last - first;
    if (n <= kSmallSort || depth == kKeyInline) {
      SortByNames(first, last, names);
      return;
    }
    size_t count[256] = {};
    for (const NameSortKey* k = first; k != last; ++k) ++count[KeyByte(*k, depth)];
    if (count[KeyByte(*first, depth)] == static_cast<size_t>(n)) {
      // A byte that all keys share needs no pass, nor do those after it that they share too; a
      // zero among them means that all forms end there and are equal.
      const int shared = SharedBytes(first, last, depth);
      if (FormEndsWithin(*first, depth, shared)) {
        SortByIndex(first, last);
        return;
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
    if (low == 0) SortByIndex(first, first + count[0]);
    for (int b = std::max(low, 1); b <= high; ++b) {
      if (count[b] > 1) more(KeyRange{first + (end[b] - count[b]), first + end[b], depth + 1});
    }
    return;
  }
}

// A key's place in the sort of a bucket whose keys agree before some depth: the eight form
// bytes from there as a number, and where the key stands in the bucket.
struct WordAt {
  uint64_t word;
  uint32_t at;
};

// The eight form bytes of a key from depth on, zeros after the inline bytes.
uint64_t WordFrom(const NameSortKey& key, int depth) {
  const int w = depth / 8;
  const int shift = 8 * (depth % 8);
  if (shift == 0) return key.word[w];
  const uint64_t low = w + 1 < 3 ? key.word[w + 1] >> (64 - shift) : 0;
  return (key.word[w] << shift) | low;
}

void SortRange(KeyRange range, const StoredNames& names, std::vector<WordAt>& scratch);

// Sorts keys that agree before depth, more than kSmallSort of them, by the eight form bytes
// from there: names that share their beginning (a surname and the words after it) tend to
// differ in few bytes after it, and a stable counting pass for each byte where they differ,
// from the last one to the first, moves pairs of half a key's size. The keys then move to their
// places once, through the pairs' room; those that agree in all eight bytes are sorted further.
void SortByWord(KeyRange range, const StoredNames& names, std::vector<WordAt>& scratch) {
  static_assert(sizeof(NameSortKey) == 2 * sizeof(WordAt));
  NameSortKey* const first = range.first;
  const size_t n = range.size();
  if (scratch.size() < 2 * n) scratch.resize(2 * n);
  WordAt* const low = scratch.data();
  WordAt* const high = low + n;
  uint32_t count[8][256] = {};
  for (size_t k = 0; k < n; ++k) {
    const uint64_t word = WordFrom(first[k], range.depth);
    low[k] = {word, static_cast<uint32_t>(k)};
    for (int p = 0; p < 8; ++p) ++count[p][(word >> (56 - 8 * p)) & 0xFF];
  }
  WordAt* from = low;
  WordAt* to = high;
  for (int p = 7; p >= 0; --p) {
    const int shift = 56 - 8 * p;
    uint32_t* const c = count[p];
    if (c[(from[0].word >> shift) & 0xFF] == n) continue;
    uint32_t at = 0;
    for (int b = 0; b < 256; ++b) {
      const uint32_t m = c[b];
      c[b] = at;
      at += m;
    }
    for (size_t k = 0; k < n; ++k) to[c[(from[k].word >> shift) & 0xFF]++] = from[k];
    std::swap(from, to);
  }
  // The keys are gathered in their order over the room of both halves, from the sorted pairs
  // in the upper half: key k covers pairs 2k - n and 2k - n + 1 of it, none after pair k, which
  // is read first. Runs of equal words are noted on the way.
  if (from == low) std::memcpy(high, low, n * sizeof(WordAt));
  uint8_t* const gathered = reinterpret_cast<uint8_t*>(low);
  std::vector<std::pair<size_t, size_t>> runs;
  uint64_t run_word = high[0].word;
  size_t run = 0;
  for (size_t k = 0; k < n; ++k) {
    const WordAt pair = high[k];
    if (pair.word != run_word) {
      if (k - run > 1) runs.emplace_back(run, k);
      run_word = pair.word;
      run = k;
    }
    std::memcpy(gathered + k * sizeof(NameSortKey), &first[pair.at], sizeof(NameSortKey));
  }
  if (n - run > 1) runs.emplace_back(run, n);
  std::memcpy(first, gathered, n * sizeof(NameSortKey));
  const int next_depth = std::min(range.depth + 8, kKeyInline);
  for (const auto& [begin, end] : runs) {
    SortRange(KeyRange{first + begin, first + end, next_depth}, names, scratch);
  }
}

// The most keys sorted by their words at once: more are split by a byte first, so that the
// room for the pairs stays small beside the keys on any number of threads.
constexpr size_t kMostByWord = size_t{1} << 17;

// Sorts keys that agree before range.depth: bytes they all share are passed over at once.
void SortRange(KeyRange range, const StoredNames& names, std::vector<WordAt>& scratch) {
  if (range.size() > kMostByWord) {
    SplitRange(range, names, [&](KeyRange bucket) { SortRange(bucket, names, scratch); });
    return;
  }
  NameSortKey* const first = range.first;
  NameSortKey* const last = range.last;
  int depth = range.depth;
  if (range.size() > static_cast<size_t>(kSmallSort) && depth < kKeyInline) {
    const int shared = SharedBytes(first, last, depth);
    if (FormEndsWithin(*first, depth, shared)) {
      SortByIndex(first, last);
      return;
    }
    depth += shared;
    if (depth < kKeyInline) {
      SortByWord(KeyRange{first, last, depth}, names, scratch);
      return;
    }
  }
  SortByNames(first, last, names);
}

// What the comparison form makes of each stored byte, in one word for one look per byte: its
// bytes in the low two (zeros after a shorter form), its length above them.
const uint32_t* FormWords() {
  static const std::array<uint32_t, 256> words = [] {
    const FormTable& t = Forms();
    std::array<uint32_t, 256> w{};
    for (int b = 0; b < 256; ++b) {
      w[static_cast<size_t>(b)] = uint32_t{static_cast<uint8_t>(t.text[b][0])} |
                                  uint32_t{static_cast<uint8_t>(t.text[b][1])} << 8 |
                                  uint32_t{t.length[b]} << 16;
    }
    return w;
  }();
  return words.data();
}

NameSortKey MakeNameSortKey(const uint8_t* stored, uint32_t index) {
  // Each byte's form is written where the form has got to, two bytes at a time: a shorter form
  // writes zeros after it. So only bytes below the end of the form ever get other than zeros,
  // and the inline bytes after its end keep the zeros they start with; what is written after
  // the inline bytes is not read.
  const uint32_t* const words = FormWords();
  const int n = StoredNameLength(stored);
  uint8_t form[2 * Name::kCapacity + 2];
  std::memset(form, 0, kKeyInline);
  size_t length = 0;
  for (int i = 1; i <= n; ++i) {
    const uint32_t word = words[stored[i]];
    const uint16_t bytes = static_cast<uint16_t>(word);
    std::memcpy(form + length, &bytes, 2);
    length += word >> 16;
  }
  NameSortKey out;
  static_assert(std::endian::native == std::endian::little);
  for (int w = 0; w < 3; ++w) {
    uint64_t bytes;
    std::memcpy(&bytes, form + 8 * w, 8);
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
  // One part for each thread, each taking the next bucket as it is free, so that each keeps
  // its room for the pairs from one bucket to the next.
  std::atomic<size_t> taken{0};
  const int threads = static_cast<int>(
      std::min<size_t>(ready.size(), static_cast<size_t>(platform::WorkerCount())));
  platform::RunInParallel(threads, total, [&](int) {
    std::vector<WordAt> scratch;
    for (size_t i = taken++; i < ready.size(); i = taken++) SortRange(ready[i], names, scratch);
  });
}

}  // namespace

// Keys in lent memory start at this alignment.
constexpr size_t kRoomAlignment = 64;

size_t NameOrder::RoomFor(size_t count) {
  return std::max<size_t>(count, 1) * sizeof(NameSortKey) + kRoomAlignment;
}

NameOrder::NameOrder(const StoredNames& names, size_t count, std::span<uint8_t> room)
    : count_(count), bytes_(std::max<size_t>(count, 1) * sizeof(NameSortKey)) {
  static_assert(sizeof(NameSortKey) >= sizeof(uint32_t));
  if (room.size() >= RoomFor(count)) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(room.data());
    memory_ = reinterpret_cast<void*>((at + kRoomAlignment - 1) / kRoomAlignment * kRoomAlignment);
    own_memory_ = false;
  } else {
    memory_ = platform::AllocateLarge(bytes_);
    if (memory_ == nullptr) throw std::bad_alloc();
  }
  // The keys go to their buckets all over this memory: its pages are made beforehand, side by
  // side, instead of one at a time as the keys reach them.
  if (own_memory_) platform::PrefaultLarge(memory_, bytes_);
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
    const size_t end = part_begin(part + 1);
    for (size_t i = part_begin(part); i < end; ++i) {
      if (i + kReadAhead < end) __builtin_prefetch(names(static_cast<uint32_t>(i + kReadAhead)));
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
    const size_t end = part_begin(part + 1);
    for (size_t i = part_begin(part); i < end; ++i) {
      if (i + kReadAhead < end) __builtin_prefetch(names(static_cast<uint32_t>(i + kReadAhead)));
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

NameOrder::~NameOrder() {
  if (own_memory_) platform::FreeLarge(memory_, bytes_);
}

}  // namespace customers
