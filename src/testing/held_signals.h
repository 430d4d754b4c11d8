// Whether the process holds back the signals that end the program, read from its signal mask:
// what a signal hold changes, seen from outside the hold.
#ifndef FRISTWARTE_TESTING_HELD_SIGNALS_H_
#define FRISTWARTE_TESTING_HELD_SIGNALS_H_

#include <signal.h>

namespace fwtest {

inline bool EndSignalsHeld() {
  sigset_t mask;
  sigemptyset(&mask);
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGTERM) == 1 &&
         sigismember(&mask, SIGHUP) == 1 && sigismember(&mask, SIGQUIT) == 1;
}

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_HELD_SIGNALS_H_
