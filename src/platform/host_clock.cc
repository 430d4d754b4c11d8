/*
 * Splits the system time into local calendar fields and fills *out only after both library calls
 * have succeeded; tm counts years from 1900 and months from 0, hence the additions.
 */
#include "platform/host_clock.h"

#include <ctime>

namespace platform {

bool RealHostClock::LocalNow(CivilTime* out) {
  timespec now;
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  tm local;
  if (localtime_r(&now.tv_sec, &local) == nullptr) return false;
  out->year = local.tm_year + 1900;
  out->month = local.tm_mon + 1;
  out->day = local.tm_mday;
  out->hour = local.tm_hour;
  out->minute = local.tm_min;
  out->second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second stays in its minute
  out->nanosecond = static_cast<int32_t>(now.tv_nsec);
  return true;
}

}  // namespace platform
