// The order by name that a load of a customer file out of order works out for its table, on
// several threads (platform/parallel_work.h).
#ifndef FRISTWARTE_CUSTOMERS_NAME_ORDER_H_
#define FRISTWARTE_CUSTOMERS_NAME_ORDER_H_

#include <cstddef>
#include <cstdint>
#include <span>

namespace customers {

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
// million records need 32 MB besides the table, or none where the caller lends memory it fills
// only afterwards (and each thread of the sort at most 4 MB more while it works). Throws
// std::bad_alloc when the memory is not there.
class NameOrder {
 public:
  // The keys and the order go into room when it is large enough for them (RoomFor), else into
  // memory of their own, whose pages are made present first (room's already are, as a rule: the
  // caller's memory that it fills afterwards). room must stay untouched by others for as long as
  // the order is used; its bytes are lost.
  NameOrder(const StoredNames& names, size_t count, std::span<uint8_t> room = {});
  static size_t RoomFor(size_t count);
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
  bool own_memory_ = true;
  size_t kept_ = 0;
};

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_NAME_ORDER_H_
