#include "platform/signal_hold.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/cp437.h"
#include "platform/end_signals.h"

namespace platform {
namespace {

// The signal mask belongs to the process, so the nesting of holds and the mask before the
// outermost one are kept once for the process.
int g_depth = 0;
sigset_t g_saved;

// While a hold lasts, a watchdog thread looks once a second whether an ending signal waits and
// counts the seconds it has waited. The thread holds back every ending signal for good, so
// that it never takes one meant for the program. Its state lives as long as the process (it is
// never destroyed, since the thread may still wait on it while the process ends).
struct Watchdog {
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  uint64_t hold_number = 0;  // counts the outermost holds, so that a new hold starts anew
  std::string give_up_line;
};
Watchdog* g_watchdog = nullptr;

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

[[noreturn]] void GiveUp(const Watchdog& dog, int s) {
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

void Watch(Watchdog* dog, sigset_t held) {
  std::unique_lock<std::mutex> lock(dog->mutex);
  for (;;) {
    dog->changed.wait(lock, [dog] { return dog->holding; });
    const uint64_t hold = dog->hold_number;
    int waited = 0;
    while (dog->holding && dog->hold_number == hold) {
      dog->changed.wait_for(lock, std::chrono::seconds(1));
      if (!dog->holding || dog->hold_number != hold) break;
      const int s = WaitingSignal(held);
      if (s == 0) continue;
      if (++waited >= kLongestSignalWait) GiveUp(*dog, s);
    }
  }
}

void StartWatchdog(const sigset_t& held) {
  g_watchdog = new Watchdog;
  g_watchdog->give_up_line = Cp437ToUtf8(
      Cp("\n\aEine Sicherung kommt nicht zum Ende: das Programm bricht sie auf das Signal hin "
         "ab.\nBleibt eine Temporärdatei zurück, meldet der nächste Start sie; bitte prüfen Sie "
         "dann die Daten.\n"),
      ControlBytes::kKeep);
  // The thread takes the mask over: with every signal held back it never receives one that the
  // program waits for (a resize of the terminal, the end of a child).
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::thread(Watch, g_watchdog, held).detach();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

SignalHold::SignalHold() {
  if (g_depth++ > 0) return;
  sigset_t held;
  sigemptyset(&held);
  for (int s : OrderlyEndSignals()) sigaddset(&held, s);
  sigprocmask(SIG_BLOCK, &held, &g_saved);
  if (g_watchdog == nullptr) StartWatchdog(held);
  std::lock_guard<std::mutex> lock(g_watchdog->mutex);
  g_watchdog->holding = true;
  ++g_watchdog->hold_number;
  g_watchdog->changed.notify_all();
}

SignalHold::~SignalHold() {
  if (--g_depth > 0) return;
  {
    std::lock_guard<std::mutex> lock(g_watchdog->mutex);
    g_watchdog->holding = false;
    g_watchdog->changed.notify_all();
  }
  // Restoring the earlier mask delivers what arrived meanwhile.
  sigprocmask(SIG_SETMASK, &g_saved, nullptr);
}

}  // namespace platform
