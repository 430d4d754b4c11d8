// A free-memory query that answers whatever the test sets.
#ifndef FRISTWARTE_TESTING_FAKE_MEMORY_INFO_H_
#define FRISTWARTE_TESTING_FAKE_MEMORY_INFO_H_

#include <cstdint>

#include "platform/free_memory.h"

namespace fwtest {

// Holds one number, given at construction and replaceable through Set, and returns it from
// AvailableBytes on each query, so a test can change the reported free memory between two calls of
// the code it drives.
class FakeMemoryInfo : public platform::MemoryInfo {
 public:
  explicit FakeMemoryInfo(int64_t available) : available_(available) {}
  FakeMemoryInfo(const FakeMemoryInfo&) = delete;
  FakeMemoryInfo& operator=(const FakeMemoryInfo&) = delete;

  int64_t AvailableBytes() override { return available_; }
  void Set(int64_t available) { available_ = available; }

 private:
  int64_t available_;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_MEMORY_INFO_H_
