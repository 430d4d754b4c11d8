#include "customers/name_order.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "divers/text_helpers.h"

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

// memcmp of the first n <= 24 bytes of two inline keys, a word at a time.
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

// The bytes of a stored name (its length byte first) as far as they count.
int StoredLength(const uint8_t* stored) { return std::min<int>(stored[0], Name::kCapacity); }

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

std::string_view StoredForm(const uint8_t* stored, int capacity, char* out) {
  const FormTable& t = Forms();
  const int n = std::min<int>(stored[0], capacity);
  int length = 0;
  for (int i = 1; i <= n; ++i) {
    const uint8_t b = stored[i];
    std::memcpy(out + length, t.text[b], 2);
    length += t.length[b];
  }
  return {out, static_cast<size_t>(length)};
}

FormPattern::FormPattern(std::string_view form) : form_(form) {
  const FormTable& t = Forms();
  uint64_t bit_of[256] = {};
  int bits = 0;
  for (const char c : form) {
    const uint8_t f = static_cast<uint8_t>(c);
    // A form holds at most 44 different bytes (digits, letters and "[\]^_`{|").
    if (bit_of[f] == 0 && bits < 64) bit_of[f] = uint64_t{1} << bits++;
    need_ |= bit_of[f];
  }
  for (int b = 0; b < 256; ++b) {
    for (int i = 0; i < t.length[b]; ++i) {
      spells_[b] |= bit_of[static_cast<uint8_t>(t.text[b][i])];
    }
  }
}

bool FormPattern::MayOccurIn(const uint8_t* stored, int capacity) const {
  const int n = std::min<int>(stored[0], capacity);
  uint64_t seen = 0;
  for (int i = 1; i <= n; ++i) seen |= spells_[stored[i]];
  return (seen & need_) == need_;
}

bool FormPattern::Begins(const uint8_t* stored, int capacity) const {
  FormCursor x(stored + 1, stored + 1 + std::min<int>(stored[0], capacity));
  for (const char f : form_) {
    if (x.Next() != static_cast<uint8_t>(f)) return false;
  }
  return true;
}

SortKey MakeSortKey(const uint8_t* stored) {
  // Only the inline part of the form is written; the rest of the name only adds to its length.
  // The table holds zeros after a form shorter than two bytes, so the key ends in zeros.
  const FormTable& t = Forms();
  const int n = StoredLength(stored);
  char key[kKeyInline + 2] = {};
  int length = 0;
  int i = 1;
  for (; i <= n && length < kKeyInline; ++i) {
    const uint8_t b = stored[i];
    std::memcpy(key + length, t.text[b], 2);
    length += t.length[b];
  }
  for (; i <= n; ++i) length += t.length[stored[i]];
  SortKey out;
  out.length = static_cast<uint8_t>(length);
  std::memcpy(out.key, key, kKeyInline);
  return out;
}

int CompareSortKeys(const SortKey& a, const SortKey& b, const uint8_t* name_a,
                    const uint8_t* name_b) {
  const int n = std::min({int{a.length}, int{b.length}, kKeyInline});
  const int c = CompareKeyBytes(a.key, b.key, n);
  if (c != 0) return c;
  if (a.length > kKeyInline && b.length > kKeyInline) return CompareStoredNames(name_a, name_b);
  return int{a.length} - int{b.length};
}

}  // namespace customers
