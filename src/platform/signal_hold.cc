#include "platform/signal_hold.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr int kHeldSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The signal mask belongs to the process, so the nesting of holds and the mask before the
// outermost one are kept once for the process.
int g_depth = 0;
sigset_t g_saved;

// While a hold lasts, a timer looks once a second whether a held signal waits, and counts the
// seconds it has waited. The handler can reach nothing but globals, and may only write bytes.
volatile sig_atomic_t g_holding = 0;
volatile sig_atomic_t g_waited = 0;
bool g_timer_made = false;
timer_t g_timer;
char g_give_up_line[320];
size_t g_give_up_length = 0;

int TickSignal() { return SIGRTMIN; }

void OnTick(int) {
  if (g_holding == 0) return;
  sigset_t pending;
  if (sigpending(&pending) != 0) return;
  for (int s : kHeldSignals) {
    if (sigismember(&pending, s) != 1) continue;
    g_waited = g_waited + 1;
    if (g_waited < kLongestSignalWait) return;
    ssize_t ignored = write(STDOUT_FILENO, g_give_up_line, g_give_up_length);
    (void)ignored;
    // The signal's own default action ends the process as soon as it is let through.
    signal(s, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, s);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    _exit(128 + s);
  }
}

void MakeTimer() {
  g_timer_made = true;
  const std::string line = Cp437ToUtf8(
      Cp("\n\aEine Sicherung kommt nicht zum Ende: das Programm bricht sie auf das Signal hin "
         "ab.\nBleibt eine Temporärdatei zurück, meldet der nächste Start sie; bitte prüfen Sie "
         "dann die Daten.\n"),
      ControlBytes::kKeep);
  g_give_up_length = std::min(line.size(), sizeof g_give_up_line);
  std::memcpy(g_give_up_line, line.data(), g_give_up_length);

  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnTick;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(TickSignal(), &action, nullptr);
  struct sigevent event;
  std::memset(&event, 0, sizeof event);
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = TickSignal();
  if (timer_create(CLOCK_MONOTONIC, &event, &g_timer) != 0) g_timer_made = false;
}

void SetTimer(int seconds) {
  if (!g_timer_made) return;
  itimerspec every{};
  every.it_interval.tv_sec = seconds;
  every.it_value.tv_sec = seconds;
  timer_settime(g_timer, 0, &every, nullptr);
}

}  // namespace

SignalHold::SignalHold() {
  if (g_depth++ > 0) return;
  sigset_t held;
  sigemptyset(&held);
  for (int s : kHeldSignals) sigaddset(&held, s);
  sigprocmask(SIG_BLOCK, &held, &g_saved);
  if (!g_timer_made) MakeTimer();
  g_waited = 0;
  g_holding = 1;
  SetTimer(1);
}

SignalHold::~SignalHold() {
  if (--g_depth > 0) return;
  g_holding = 0;
  SetTimer(0);
  // Restoring the earlier mask delivers what arrived meanwhile.
  sigprocmask(SIG_SETMASK, &g_saved, nullptr);
}

}  // namespace platform
