// A host clock that shows whatever time the test sets, or fails to be read.
#ifndef FRISTWARTE_TESTING_FAKE_HOST_CLOCK_H_
#define FRISTWARTE_TESTING_FAKE_HOST_CLOCK_H_

#include "platform/host_clock.h"

namespace fwtest {

class FakeHostClock : public platform::HostClock {
 public:
  bool LocalNow(platform::CivilTime* out) override {
    if (broken_) return false;
    *out = now_;
    return true;
  }
  void Set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int nanosecond = 0) {
    now_ = {year, month, day, hour, minute, second, nanosecond};
  }
  void SetBroken(bool broken) { broken_ = broken; }
  const platform::CivilTime& now() const { return now_; }

 private:
  platform::CivilTime now_{1994, 3, 5, 10, 0, 0, 0};
  bool broken_ = false;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_HOST_CLOCK_H_
