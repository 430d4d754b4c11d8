/*
 * Takes the smallest of three figures: the kernel's estimate of available memory and the room left
 * under two resource limits. A figure that cannot be had becomes INT64_MAX, so it drops out of the
 * minimum instead of pulling it to zero. The /proc text is read whole first and then searched line
 * by line, so the search itself touches no file.
 */
#include "platform/free_memory.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace platform {
namespace {

std::string ReadProcFile(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a limit leaves beside the amount in use; INT64_MAX without a limit.
int64_t LeftUnderLimit(int resource, int64_t in_use) {
  struct rlimit limit;
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::numeric_limits<int64_t>::max();
  }
  const int64_t cap =
      static_cast<int64_t>(std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<int64_t>::max()));
  // A negative in_use means the size is unknown, and then the whole limit counts. A process
  // already above its limit gets 0: a cap of 1000 with 1500 in use gives 0, not -500.
  return in_use < 0 ? cap : std::max<int64_t>(0, cap - in_use);
}

}  // namespace

int64_t ProcKilobytes(std::string_view text, std::string_view key) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':') {
      const std::string rest(line.substr(key.size() + 1));
      char* stop = nullptr;
      const long long kb = std::strtoll(rest.c_str(), &stop, 10);
      if (stop == rest.c_str() || kb < 0) return -1;
      return static_cast<int64_t>(kb) * 1024;
    }
    at = end + 1;
  }
  return -1;
}

int64_t RealMemoryInfo::AvailableBytes() {
  int64_t available = ProcKilobytes(ReadProcFile("/proc/meminfo"), "MemAvailable");
  if (available < 0) available = std::numeric_limits<int64_t>::max();
  const std::string status = ReadProcFile("/proc/self/status");
  available = std::min(available, LeftUnderLimit(RLIMIT_AS, ProcKilobytes(status, "VmSize")));
  available = std::min(available, LeftUnderLimit(RLIMIT_DATA, ProcKilobytes(status, "VmData")));
  return available;
}

}  // namespace platform
