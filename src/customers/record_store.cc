#include "customers/record_store.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "platform/large_memory.h"

namespace customers {
namespace {

using Allocator = platform::LargeTableAllocator<CustomerRecord>;

}  // namespace

RecordStore::~RecordStore() { clear(); }

void RecordStore::clear() {
  // The block is given back with the capacity it was allocated with, so this comes before the
  // reset.
  if (records_ != nullptr) Allocator().deallocate(records_, capacity_);
  records_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

void RecordStore::swap(RecordStore& other) {
  std::swap(records_, other.records_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
}

void RecordStore::reserve(size_t count) {
  if (count > capacity_) Grow(count);
}

void RecordStore::Grow(size_t at_least) {
  const size_t capacity = std::max({at_least, capacity_ * 2, size_t{16}});
  const size_t bytes = capacity_ * sizeof(CustomerRecord);
  if (bytes >= platform::kLargeBlock) {
    // A large store's pages move into the larger memory instead of being copied: the first
    // record added to a table loaded full costs no copy of the table, nor a second one in
    // memory while it is made.
    void* grown = platform::GrowLarge(records_, bytes, capacity * sizeof(CustomerRecord));
    if (grown == nullptr) throw std::bad_alloc();
    records_ = static_cast<CustomerRecord*>(grown);
    capacity_ = capacity;
    return;
  }
  CustomerRecord* records = Allocator().allocate(capacity);
  if (size_ > 0) std::memcpy(records, records_, size_ * sizeof(CustomerRecord));
  if (records_ != nullptr) Allocator().deallocate(records_, capacity_);
  records_ = records;
  capacity_ = capacity;
}

void RecordStore::push_back(const CustomerRecord& record) {
  const CustomerRecord copy = record;  // it may stand in the memory a growth gives back
  if (size_ == capacity_) Grow(size_ + 1);
  std::memcpy(records_ + size_, &copy, sizeof(CustomerRecord));
  ++size_;
}

void RecordStore::insert(size_t index, const CustomerRecord& record) {
  // The record may stand in this store: it is copied before anything moves.
  const CustomerRecord copy = record;
  if (size_ == capacity_) Grow(size_ + 1);
  // The ranges overlap, hence memmove; with index == size_ it moves nothing.
  std::memmove(records_ + index + 1, records_ + index, (size_ - index) * sizeof(CustomerRecord));
  std::memcpy(records_ + index, &copy, sizeof(CustomerRecord));
  ++size_;
}

void RecordStore::erase(size_t index) {
  std::memmove(records_ + index, records_ + index + 1,
               (size_ - index - 1) * sizeof(CustomerRecord));
  --size_;
}

}  // namespace customers
