#include "shell/database_check.h"

namespace shell {

void DatabaseCheck::SaveList(customers::RecordCollection&) {
  // The list depends on the customer file: it follows it.
  const int lists[] = {part_};
  customers::SaveDependentParts(database_, true, lists, today_);
}

}  // namespace shell
