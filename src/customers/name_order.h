// The order of customer names: two stored names (their length byte first, as a record holds
// them) compared in comparison form without building it, and the order by name that a load of a
// file out of order works out; and the search of a text's form in stored names and comments. The
// collections of customer records use them.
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

// A search pattern in comparison form, prepared once for a scan through many stored texts (names
// and comments of up to capacity characters, their length byte first). No stored text is made
// into its form: its bytes are mapped one by one and compared with the pattern as they come, and
// a comparison stops at the first byte that differs. A search anywhere in a text compares only
// from the places where the form may begin with the pattern's first two bytes, which it finds
// eight bytes at a time. Stored texts of up to 80 characters give forms of at most 160 bytes,
// below the 255 where the comparison form cuts, so the whole form is always seen.
class FormPattern {
 public:
  // REQUIRES: form is not empty. form must outlive the pattern.
  explicit FormPattern(std::string_view form);
  // Whether the stored text's form begins with the pattern.
  bool Begins(const uint8_t* stored, int capacity) const;
  // Whether the pattern stands anywhere in the stored text's form.
  bool OccursIn(const uint8_t* stored, int capacity) const;

 private:
  // Whether the pattern stands in the form from form byte `half` (0 or 1) of the stored byte at
  // from on, up to end.
  bool StandsAt(const uint8_t* from, const uint8_t* end, int half) const;
  // Whether the pattern stands in the form from the stored byte at on.
  bool MatchesFrom(const uint8_t* at, const uint8_t* end) const;
  // Whether a form may begin with the pattern's first two bytes at the stored byte a, followed
  // by b.
  bool MayStartAt(uint8_t a, uint8_t b) const { return (pairs_[a][b / 64] >> (b % 64)) & 1; }

  std::string_view form_;
  // For each stored byte: 1 when its first form byte is the pattern's first, 2 when its second
  // is, both bits when both are.
  uint8_t starts_[256] = {};
  // A bit for each pair of stored bytes that MayStartAt lets through.
  uint64_t pairs_[256][4] = {};
  // The scan eight bytes at a time: each byte or'ed with the fold and compared with the key
  // tells whether it may start the pattern; high bytes may when word_high_ says so.
  bool word_scan_ = false;
  uint64_t word_fold_ = 0;
  uint64_t word_key_ = 0;
  uint64_t word_high_ = 0;
};

// The stored names of a table of records, for the sort: record i's at first + i * stride.
struct StoredNames {
  const uint8_t* first;
  size_t stride;
  const uint8_t* operator()(uint32_t index) const { return first + size_t{index} * stride; }
};

// The order by name of the records of a table that a load found out of order, worked out on
// several threads (platform/parallel_work.h) with the same result on any number of them. Each
// record gets a sort key once: the first 24 bytes of its name's comparison form, the whole
// form's length and the record's index; a radix sort on the bytes of the keys then looks at each
// key a few times instead of once per comparison, and names themselves are compared only where
// two agree in those 24 bytes and are longer. The keys' memory then holds the order, so that a
// million records need 32 MB besides the table. Throws std::bad_alloc when the memory is not
// there.
class NameOrder {
 public:
  NameOrder(const StoredNames& names, size_t count);
  ~NameOrder();
  NameOrder(const NameOrder&) = delete;
  NameOrder& operator=(const NameOrder&) = delete;

  // The record for each place, a permutation of the records: the first kept() places hold the
  // first record read of each name in comparison-form order, the rest those dropped for a name
  // taken by an earlier record. The caller may use it as scratch space (see MoveIntoOrder).
  std::span<uint32_t> order() { return {static_cast<uint32_t*>(memory_), count_}; }
  size_t kept() const { return kept_; }

 private:
  size_t count_;
  size_t bytes_;
  void* memory_;
  size_t kept_ = 0;
};

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_NAME_ORDER_H_
