// The host's clock, read as local civil time. The program keeps its own clock on top of it (the
// host time plus an offset the program may set); only this file reaches the host clock, so tests
// give the program a fake one instead.
#ifndef FRISTWARTE_PLATFORM_HOST_CLOCK_H_
#define FRISTWARTE_PLATFORM_HOST_CLOCK_H_

#include <cstdint>

namespace platform {

struct CivilTime {
  int32_t year = 0;   // full year, 1970 for 1970
  int32_t month = 0;  // 1 to 12
  int32_t day = 0;    // 1 to 31
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t nanosecond = 0;
};

class HostClock {
 public:
  virtual ~HostClock() = default;
  // Reads the host's local time. Returns false (and leaves *out untouched) when the host clock
  // cannot be read.
  virtual bool LocalNow(CivilTime* out) = 0;
};

// Reads the time with clock_gettime and localtime_r, the ordinary C library calls, so that a
// preloaded time library (faketime) fixes the date in end-to-end tests.
class RealHostClock : public HostClock {
 public:
  bool LocalNow(CivilTime* out) override;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_HOST_CLOCK_H_
