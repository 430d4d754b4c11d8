/*
 * Saves a window's list to its own database part and then the customer table, both with the same
 * day object.
 */
#include "shell/database_check.h"

namespace shell {

void DatabaseCheck::SaveList(customers::RecordCollection& list) {
  customers::SaveCollection(list, database_.File(part_), today_);
  customers::SaveCollection(database_.customer_table, database_.File(customers::kCustomerPart),
                            today_);
}

}  // namespace shell
