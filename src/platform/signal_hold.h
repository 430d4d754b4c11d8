// Holds back the signals that end the program from outside (OrderlyEndSignals) while a save
// runs, so that a file is never left half replaced by an interrupt; a signal that arrives
// meanwhile takes effect when the last hold ends. Holds nest.
//
// A save that cannot end (a file system that no longer answers) must not keep the program
// alive against its user: once an ending signal has waited kLongestSignalWait seconds during a
// hold (held back, or noted and not acted on because the program is stuck in the save of its
// orderly end), the program says so on standard output and ends by that signal at once. The
// files stay as the save left them: the data file holds its old or its new contents, and a
// safety copy still there makes the next start stop with its message. That watch is kept by a
// SignalWatchdog: the program keeps one for its whole run, and a hold taken while none runs in
// the process holds back and delivers signals alike but never gives up.
#ifndef FRISTWARTE_PLATFORM_SIGNAL_HOLD_H_
#define FRISTWARTE_PLATFORM_SIGNAL_HOLD_H_

namespace platform {

inline constexpr int kLongestSignalWait = 10;

// Owns the thread that watches the holds of the process: it starts the thread and, when it ends,
// stops and joins it. main() keeps one for the run of the program; a test that wants the
// give-up makes its own, so that no thread outlives the test. At most one runs in a process at a
// time, made and ended on the thread that takes the holds. A fork stops the thread before it
// copies the process and starts it again in the parent, so that the child inherits no lock of
// the watchdog and nothing half started: the child is not watched (it may make its own), and an
// object of the parent's that ends in the child leaves the parent's state alone.
class SignalWatchdog {
 public:
  SignalWatchdog();
  ~SignalWatchdog();
  SignalWatchdog(const SignalWatchdog&) = delete;
  SignalWatchdog& operator=(const SignalWatchdog&) = delete;

  struct State;

 private:
  State* state_;
};

class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_SIGNAL_HOLD_H_
