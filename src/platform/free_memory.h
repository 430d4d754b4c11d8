// How much memory the system lets the process still take: the heap reserve compares its
// reservations with it. Tests give the program a fake query.
#ifndef FRISTWARTE_PLATFORM_FREE_MEMORY_H_
#define FRISTWARTE_PLATFORM_FREE_MEMORY_H_

#include <cstdint>
#include <string_view>

namespace platform {

class MemoryInfo {
 public:
  virtual ~MemoryInfo() = default;
  // Bytes the process can still allocate.
  virtual int64_t AvailableBytes() = 0;
};

// MemAvailable of /proc/meminfo, limited by what RLIMIT_AS and RLIMIT_DATA leave beside the
// process's current size when they are set. When /proc cannot be read, only the limits count
// (and with no limit either, the answer is "plenty": INT64_MAX).
class RealMemoryInfo : public MemoryInfo {
 public:
  int64_t AvailableBytes() override;
};

// The value in bytes of a "Key:   123 kB" line of a /proc file; -1 when the key is missing.
int64_t ProcKilobytes(std::string_view text, std::string_view key);

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_FREE_MEMORY_H_
