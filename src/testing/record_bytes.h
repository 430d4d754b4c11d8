// What the order tests compare customer records by: their stored bytes, one string per record,
// and the comparison form of a record's name.
#ifndef FRISTWARTE_TESTING_RECORD_BYTES_H_
#define FRISTWARTE_TESTING_RECORD_BYTES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "customers/customer_record.h"
#include "customers/record_collection.h"
#include "divers/text_helpers.h"

namespace customers {

inline std::vector<std::string> AllBytes(const RecordCollection& coll) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < coll.ItemCount(); ++i) {
    out.emplace_back(reinterpret_cast<const char*>(coll.At(i).bytes.data()), CustomerRecord::kSize);
  }
  return out;
}

inline std::vector<std::string> AllBytes(const std::vector<CustomerRecord>& records) {
  std::vector<std::string> out;
  for (const CustomerRecord& r : records) {
    out.emplace_back(reinterpret_cast<const char*>(r.bytes.data()), CustomerRecord::kSize);
  }
  return out;
}

inline std::string FormOf(const CustomerRecord& r) {
  return divers::ComparisonForm(r.GetName().view()).str();
}

}  // namespace customers

#endif  // FRISTWARTE_TESTING_RECORD_BYTES_H_
