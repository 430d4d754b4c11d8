// Whether the process holds back the signals that end the program, read from its signal mask:
// what a signal hold changes, seen from outside the hold.
#ifndef FRISTWARTE_TESTING_HELD_SIGNALS_H_
#define FRISTWARTE_TESTING_HELD_SIGNALS_H_

#include <signal.h>

#include "platform/end_signals.h"

namespace fwtest {

inline bool EndSignalsHeld() {
  sigset_t mask;
  sigemptyset(&mask);
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  for (int s : platform::OrderlyEndSignals()) {
    if (sigismember(&mask, s) != 1) return false;
  }
  return true;
}

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_HELD_SIGNALS_H_
