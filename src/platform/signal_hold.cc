#include "platform/signal_hold.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/cp437.h"
#include "platform/end_signals.h"

namespace platform {
namespace {

// The signal mask belongs to the process, so the nesting of holds and the mask before the
// outermost one are kept once for the process.
int g_depth = 0;
sigset_t g_saved;

}  // namespace

// While a hold lasts, the watchdog's thread looks once a second whether an ending signal waits
// and counts the seconds it has waited. The thread holds back every ending signal for good, so
// that it never takes one meant for the program. The process it belongs to is kept beside it:
// after a fork the child sees the parent's state but not its thread.
struct SignalWatchdog::State {
  pid_t owner = 0;
  pthread_t thread{};
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  bool stopping = false;
  uint64_t hold_number = 0;  // counts the outermost holds, so that a new hold starts anew
  sigset_t held;
  std::string give_up_line;
};

namespace {

// The watchdog running in this process, or none.
std::atomic<SignalWatchdog::State*> g_watchdog{nullptr};

SignalWatchdog::State* WatchdogOfThisProcess() {
  SignalWatchdog::State* dog = g_watchdog.load();
  return dog != nullptr && dog->owner == getpid() ? dog : nullptr;
}

sigset_t EndingSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int s : OrderlyEndSignals()) sigaddset(&held, s);
  return held;
}

// The ending signal that waits: one held back by the mask, or one noted by the handler that the
// program has not acted on; 0 when none.
int WaitingSignal(const sigset_t& held) {
  sigset_t pending;
  if (sigpending(&pending) == 0) {
    for (int s : OrderlyEndSignals()) {
      if (sigismember(&held, s) == 1 && sigismember(&pending, s) == 1) return s;
    }
  }
  return PendingEndSignal();
}

[[noreturn]] void GiveUp(const SignalWatchdog::State& dog, int s) {
  ssize_t ignored = write(STDOUT_FILENO, dog.give_up_line.data(), dog.give_up_line.size());
  (void)ignored;
  // The signal's own default action ends the process as soon as it is let through here.
  signal(s, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, s);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  raise(s);
  _exit(128 + s);
}

void* Watch(void* argument) {
  auto* dog = static_cast<SignalWatchdog::State*>(argument);
  std::unique_lock<std::mutex> lock(dog->mutex);
  for (;;) {
    dog->changed.wait(lock, [dog] { return dog->holding || dog->stopping; });
    if (dog->stopping) return nullptr;
    const uint64_t hold = dog->hold_number;
    int waited = 0;
    while (dog->holding && dog->hold_number == hold) {
      dog->changed.wait_for(lock, std::chrono::seconds(1));
      if (dog->stopping) return nullptr;
      if (!dog->holding || dog->hold_number != hold) break;
      const int s = WaitingSignal(dog->held);
      if (s == 0) continue;
      if (++waited >= kLongestSignalWait) GiveUp(*dog, s);
    }
  }
}

}  // namespace

SignalWatchdog::SignalWatchdog() : state_(new State) {
  state_->owner = getpid();
  state_->held = EndingSignals();
  state_->give_up_line = Cp437ToUtf8(
      Cp("\n\aEine Sicherung kommt nicht zum Ende: das Programm bricht sie auf das Signal hin "
         "ab.\nBleibt eine Temporärdatei zurück, meldet der nächste Start sie; bitte prüfen Sie "
         "dann die Daten.\n"),
      ControlBytes::kKeep);
  // A watchdog made while a hold lasts watches that hold from now on.
  state_->holding = g_depth > 0;
  // The thread takes the mask over: with every signal held back it never receives one that the
  // program waits for (a resize of the terminal, the end of a child).
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  const int error = pthread_create(&state_->thread, nullptr, Watch, state_);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (error != 0) {
    // Without the thread the holds still hold; they only never give up.
    delete state_;
    state_ = nullptr;
    return;
  }
  g_watchdog.store(state_);
}

SignalWatchdog::~SignalWatchdog() {
  if (state_ == nullptr) return;
  // In a forked child the thread is not there to stop, and its lock may be held for good: the
  // parent's state is left as it is.
  if (state_->owner != getpid()) return;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stopping = true;
    state_->changed.notify_all();
  }
  pthread_join(state_->thread, nullptr);
  State* expected = state_;
  g_watchdog.compare_exchange_strong(expected, nullptr);
  delete state_;
}

SignalHold::SignalHold() {
  if (g_depth++ > 0) return;
  const sigset_t held = EndingSignals();
  sigprocmask(SIG_BLOCK, &held, &g_saved);
  SignalWatchdog::State* dog = WatchdogOfThisProcess();
  if (dog == nullptr) return;
  std::lock_guard<std::mutex> lock(dog->mutex);
  dog->holding = true;
  ++dog->hold_number;
  dog->changed.notify_all();
}

SignalHold::~SignalHold() {
  if (--g_depth > 0) return;
  if (SignalWatchdog::State* dog = WatchdogOfThisProcess(); dog != nullptr) {
    std::lock_guard<std::mutex> lock(dog->mutex);
    dog->holding = false;
    dog->changed.notify_all();
  }
  // Restoring the earlier mask delivers what arrived meanwhile.
  sigprocmask(SIG_SETMASK, &g_saved, nullptr);
}

}  // namespace platform
