// Stored names (their length byte first, as a record holds them) compared in comparison form
// without building it: a table of what the form makes of each byte, and a cursor that gives a
// stored text's form one byte after another. The search of a pattern and the order a load works
// out read stored texts the same way.
#ifndef FRISTWARTE_CUSTOMERS_NAME_COMPARISON_H_
#define FRISTWARTE_CUSTOMERS_NAME_COMPARISON_H_

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "customers/customer_record.h"
#include "divers/text_helpers.h"

namespace customers {

// The comparison form maps every byte on its own (to nothing, one or two bytes), so a table of
// what it makes of each single byte gives the same text without building intermediate texts.
// A name of 40 characters gives at most 80 bytes, far below the 255 where the form cuts.
struct FormTable {
  uint8_t length[256];
  char text[256][2];
};

inline const FormTable& Forms() {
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
inline int StoredNameLength(const uint8_t* stored) {
  return std::min<int>(stored[0], Name::kCapacity);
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

// <0, 0, >0 as two stored names compare in comparison form. The form maps each byte on its own,
// so the bytes both names begin with give the same beginning of the form and only what follows
// them needs mapping: neighbours in a sorted file share most of their names.
int CompareStoredNames(const uint8_t* a, const uint8_t* b);

// The same for a stored name against a comparison form held elsewhere.
int CompareStoredName(const uint8_t* stored, std::string_view form);

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_NAME_COMPARISON_H_
