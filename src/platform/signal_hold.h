// Holds back the signals that end the program from outside (OrderlyEndSignals) while a save
// runs, so that a file is never left half replaced by an interrupt; a signal that arrives
// meanwhile takes effect when the last hold ends. Holds nest.
#ifndef FRISTWARTE_PLATFORM_SIGNAL_HOLD_H_
#define FRISTWARTE_PLATFORM_SIGNAL_HOLD_H_

namespace platform {

class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_SIGNAL_HOLD_H_
