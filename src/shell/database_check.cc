#include "shell/database_check.h"

#include <span>

namespace shell {

void DatabaseCheck::SaveList(customers::RecordCollection& list) {
  // A file that holds what its collection holds is not written again: three windows closed
  // without a change would otherwise rewrite the whole customer file three times.
  const bool table =
      customers::FileLagsBehind(database_.customer_table, database_.File(customers::kCustomerPart));
  const bool list_lags = customers::FileLagsBehind(list, database_.File(part_));
  if (!table && !list_lags) return;
  // The list depends on the customer file: it follows it.
  const int lists[] = {part_};
  customers::SaveDependentParts(database_, table, std::span<const int>(lists, list_lags ? 1 : 0),
                                today_);
}

}  // namespace shell
