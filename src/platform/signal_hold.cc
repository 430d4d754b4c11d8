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
// after a fork the child sees the parent's state, but the thread is the parent's.
struct SignalWatchdog::State {
  pid_t owner = 0;
  pthread_t thread{};
  bool running = false;  // whether thread runs; only the thread that owns the watchdog changes it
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

bool StartThread(SignalWatchdog::State* dog) {
  {
    std::lock_guard<std::mutex> lock(dog->mutex);
    dog->stopping = false;
  }
  // The thread takes the mask over: with every signal held back it never receives one that the
  // program waits for (a resize of the terminal, the end of a child).
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  dog->running = pthread_create(&dog->thread, nullptr, Watch, dog) == 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return dog->running;
}

void StopThread(SignalWatchdog::State* dog) {
  if (!dog->running) return;
  {
    std::lock_guard<std::mutex> lock(dog->mutex);
    dog->stopping = true;
    dog->changed.notify_all();
  }
  pthread_join(dog->thread, nullptr);
  dog->running = false;
}

// A fork copies only the thread that forks. So that the child starts with no lock of the
// watchdog held and nothing of it half done (its thread may be anywhere in its loop, in the C
// library or in a sanitizer's bookkeeping), the thread is stopped before the fork and started
// again after it in the parent; the child has none and may make its own. The fork lock keeps a
// second fork from starting the thread again while the first one copies the process.
std::mutex g_fork_mutex;
SignalWatchdog::State* g_paused = nullptr;

void BeforeFork() {
  g_fork_mutex.lock();
  g_paused = WatchdogOfThisProcess();
  if (g_paused != nullptr) StopThread(g_paused);
}

void AfterForkInParent() {
  // Should the thread not start again, the holds still hold; they only never give up.
  if (g_paused != nullptr) StartThread(g_paused);
  g_paused = nullptr;
  g_fork_mutex.unlock();
}

void AfterForkInChild() {
  g_paused = nullptr;
  g_fork_mutex.unlock();
}

}  // namespace

SignalWatchdog::SignalWatchdog() : state_(new State) {
  static const bool fork_handlers =
      pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild) == 0;
  (void)fork_handlers;
  state_->owner = getpid();
  state_->held = EndingSignals();
  state_->give_up_line = Cp437ToUtf8(
      Cp("\n\aEine Sicherung kommt nicht zum Ende: das Programm bricht sie auf das Signal hin "
         "ab.\nBleibt eine Temporärdatei zurück, meldet der nächste Start sie; bitte prüfen Sie "
         "dann die Daten.\n"),
      ControlBytes::kKeep);
  // A watchdog made while a hold lasts watches that hold from now on.
  state_->holding = g_depth > 0;
  if (!StartThread(state_)) {
    // Without the thread the holds still hold; they only never give up.
    delete state_;
    state_ = nullptr;
    return;
  }
  g_watchdog.store(state_);
}

SignalWatchdog::~SignalWatchdog() {
  if (state_ == nullptr) return;
  // An object of the parent's that ends in a forked child leaves the parent's state alone: the
  // thread is the parent's.
  if (state_->owner != getpid()) return;
  SignalWatchdog::State* expected = state_;
  g_watchdog.compare_exchange_strong(expected, nullptr);
  StopThread(state_);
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
