// Today for tests: a program clock on a fake host clock (Saturday 5.3.1994, 10:00:00 unless
// set otherwise) and the date read from it.
#ifndef FRISTWARTE_TESTING_FIXED_TODAY_H_
#define FRISTWARTE_TESTING_FIXED_TODAY_H_

#include "dates/today.h"
#include "divers/clock.h"
#include "testing/fake_host_clock.h"

namespace fwtest {

struct FixedToday {
  FixedToday() { today.Refresh(); }
  FixedToday(int year, int month, int day) {
    host.Set(year, month, day, 10, 0, 0);
    today.Refresh();
  }
  FixedToday(const FixedToday&) = delete;
  FixedToday& operator=(const FixedToday&) = delete;

  // Another day at 10:00, read at once.
  void Set(int year, int month, int day) {
    host.Set(year, month, day, 10, 0, 0);
    today.Refresh();
  }

  FakeHostClock host;
  divers::ProgramClock clock{host};
  dates::Today today{clock};
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FIXED_TODAY_H_
