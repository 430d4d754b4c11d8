// The order of customer names: two stored names (their length byte first, as a record holds
// them) compared in comparison form without building it, and the sort key that a load of a file
// out of order takes once for each name; and the search of a text's form in stored names and
// comments. The collections of customer records use them.
#ifndef FRISTWARTE_CUSTOMERS_NAME_ORDER_H_
#define FRISTWARTE_CUSTOMERS_NAME_ORDER_H_

#include <cstdint>
#include <string_view>

#include "customers/customer_record.h"

namespace customers {

// <0, 0, >0 as two stored names compare in comparison form. The form maps each byte on its own,
// so the bytes both names begin with give the same beginning of the form and only what follows
// them needs mapping: neighbours in a sorted file share most of their names.
int CompareStoredNames(const uint8_t* a, const uint8_t* b);

// The same for a stored name against a comparison form held elsewhere.
int CompareStoredName(const uint8_t* stored, std::string_view form);

// The whole comparison form of a stored text of up to capacity characters (a name or a
// comment), written to out, which holds at least 2 * capacity bytes: a comment of 80 gives at
// most 160, below the 255 where the form cuts.
std::string_view StoredForm(const uint8_t* stored, int capacity, char* out);

// A search pattern in comparison form, prepared once for a scan through many stored texts:
// which of its form bytes each stored byte spells, so that a text lacking one of them is passed
// over without its form being made, and a text is tested for beginning with it byte by byte.
class FormPattern {
 public:
  // form must outlive the pattern.
  explicit FormPattern(std::string_view form);
  // Whether the stored text (at most capacity characters) spells every byte of the pattern
  // somewhere: a match needs that.
  bool MayOccurIn(const uint8_t* stored, int capacity) const;
  // Whether the stored text's form begins with the pattern.
  bool Begins(const uint8_t* stored, int capacity) const;

 private:
  std::string_view form_;
  uint64_t spells_[256] = {};
  uint64_t need_ = 0;
};

// The beginning of a name's comparison form and its whole length, for sorting a file that is
// not in order: nearly all names are told apart by it, and it takes a fraction of the memory.
constexpr int kKeyInline = 24;
struct SortKey {
  uint8_t length;
  uint8_t key[kKeyInline];
};

SortKey MakeSortKey(const uint8_t* stored);

int CompareSortKeys(const SortKey& a, const SortKey& b, const uint8_t* name_a,
                    const uint8_t* name_b);

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_NAME_ORDER_H_
