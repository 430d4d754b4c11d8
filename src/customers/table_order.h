// Moving the records of a table into a new order in place, without a second table: a load of a
// customer file out of order has worked out where each record goes and moves them there, on
// several threads for a large table (platform/parallel_work.h).
#ifndef FRISTWARTE_CUSTOMERS_TABLE_ORDER_H_
#define FRISTWARTE_CUSTOMERS_TABLE_ORDER_H_

#include <cstdint>
#include <span>

#include "customers/customer_record.h"

namespace customers {

// Puts the record that stands at order[k] at place k, for every place; each record moves once,
// along the cycles of the permutation. order serves as scratch space and is left changed.
// REQUIRES: order is a permutation of the places of records, fewer than 2^31 of them.
void MoveIntoOrder(CustomerRecord* records, std::span<uint32_t> order);

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_TABLE_ORDER_H_
