// Holds back the signals that end the program from outside (OrderlyEndSignals) while a save
// runs, so that a file is never left half replaced by an interrupt; a signal that arrives
// meanwhile takes effect when the last hold ends. Holds nest.
//
// A save that cannot end (a file system that no longer answers) must not keep the program
// alive against its user: once an ending signal has waited kLongestSignalWait seconds during a
// hold (held back, or noted and not acted on because the program is stuck in the save of its
// orderly end), the program says so on standard output and ends by that signal at once. The
// files stay as the save left them: the data file holds its old or its new contents, and a
// safety copy still there makes the next start stop with its message.
#ifndef FRISTWARTE_PLATFORM_SIGNAL_HOLD_H_
#define FRISTWARTE_PLATFORM_SIGNAL_HOLD_H_

namespace platform {

inline constexpr int kLongestSignalWait = 10;

class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_SIGNAL_HOLD_H_
