// A free-memory query that answers whatever the test sets. While it lives it replaces the real
// one.
#ifndef FRISTWARTE_TESTING_FAKE_MEMORY_INFO_H_
#define FRISTWARTE_TESTING_FAKE_MEMORY_INFO_H_

#include <cstdint>

#include "platform/free_memory.h"

namespace fwtest {

class FakeMemoryInfo : public platform::MemoryInfo {
 public:
  explicit FakeMemoryInfo(int64_t available) : available_(available) {
    previous_ = platform::SetMemoryInfo(this);
  }
  ~FakeMemoryInfo() override { platform::SetMemoryInfo(previous_); }
  FakeMemoryInfo(const FakeMemoryInfo&) = delete;
  FakeMemoryInfo& operator=(const FakeMemoryInfo&) = delete;

  int64_t AvailableBytes() override { return available_; }
  void Set(int64_t available) { available_ = available; }

 private:
  platform::MemoryInfo* previous_;
  int64_t available_;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_MEMORY_INFO_H_
