// The order of customer names: two stored names (their length byte first, as a record holds
// them) compared in comparison form without building it, and the sort key that a load of a file
// out of order takes once for each name. The collections of customer records use them.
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

// A stored name's whole comparison form (at most two bytes for each of its 40 characters).
std::string_view NameForm(const uint8_t* stored, char (&out)[2 * Name::kCapacity + 2]);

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
