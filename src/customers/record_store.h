// RecordStore: customer records one after another, as a customer file holds them, in memory that
// grows without being cleared first (a file read into it writes every byte anyway). Large stores
// take whole blocks of memory straight from the system and grow by moving their pages, not by
// copying the records (see large_memory.h).
#ifndef FRISTWARTE_CUSTOMERS_RECORD_STORE_H_
#define FRISTWARTE_CUSTOMERS_RECORD_STORE_H_

#include <cstddef>
#include <cstdint>

#include "customers/customer_record.h"

namespace customers {

class RecordStore {
 public:
  RecordStore() = default;
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }
  CustomerRecord& operator[](size_t index) { return records_[index]; }
  const CustomerRecord& operator[](size_t index) const { return records_[index]; }
  CustomerRecord* data() { return records_; }

  // Room for at least count records in all; the records stay where they are only when no growth
  // was needed. Throws std::bad_alloc when the memory is not there.
  void reserve(size_t count);
  // The memory behind the last record, for count more records: filled by the caller, then made
  // part of the store with Extend. REQUIRES: count <= capacity() - size() after a reserve.
  CustomerRecord* Tail() { return records_ + size_; }
  void Extend(size_t count) { size_ += count; }

  void push_back(const CustomerRecord& record);
  // Puts a copy at index, the records from there on one place further. REQUIRES: index <= size().
  void insert(size_t index, const CustomerRecord& record);
  // REQUIRES: index < size().
  void erase(size_t index);
  // Keeps the first count records. REQUIRES: count <= size().
  void truncate(size_t count) { size_ = count; }
  // Removes every record and gives the memory back.
  void clear();
  // Exchanges the records of the two stores, without copying them.
  void swap(RecordStore& other);

 private:
  void Grow(size_t at_least);

  CustomerRecord* records_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_RECORD_STORE_H_
