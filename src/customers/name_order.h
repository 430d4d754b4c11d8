// The order of customer names: two stored names (their length byte first, as a record holds
// them) compared in comparison form without building it, and the sort key that a load of a file
// out of order takes once for each name; and the search of a text's form in stored names and
// comments. The collections of customer records use them.
#ifndef FRISTWARTE_CUSTOMERS_NAME_ORDER_H_
#define FRISTWARTE_CUSTOMERS_NAME_ORDER_H_

#include <cstddef>
#include <cstdint>
#include <span>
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

// The stored names of a table of records, for the sort: record i's at first + i * stride.
struct StoredNames {
  const uint8_t* first;
  size_t stride;
  const uint8_t* operator()(uint32_t index) const { return first + size_t{index} * stride; }
};

// A record's place in the sort of a file that is not in name order, taken once for each record:
// the first 24 bytes of its name's comparison form as three words that compare as numbers the
// way the bytes compare (zeros after a shorter form: no form holds a zero), the whole form's
// length and the record's index. Nearly all names are told apart by the words alone; the names
// themselves are compared only when two agree in their first 24 bytes and are longer.
inline constexpr int kKeyInline = 24;
struct NameSortKey {
  uint64_t word[3];
  uint32_t index;
  uint8_t length;
};

NameSortKey MakeNameSortKey(const uint8_t* stored, uint32_t index);

// Sorts the keys by name in comparison form, keys of equal names by index: a radix sort on the
// bytes of the forms, so that each key is looked at a few times instead of once per comparison.
// REQUIRES: the keys were made from names.
void SortByName(std::span<NameSortKey> keys, const StoredNames& names);

// Whether two keys made from names stand for names equal in comparison form.
bool SameName(const NameSortKey& a, const NameSortKey& b, const StoredNames& names);

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_NAME_ORDER_H_
