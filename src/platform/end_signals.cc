#include "platform/end_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/process.h"

namespace platform {
namespace {

// Set by the signal handler, which can reach nothing but a global flag; read at safe points.
volatile sig_atomic_t g_pending = 0;

// The crash line, made ready before any crash: a handler may only write bytes.
char g_crash_line[160];
size_t g_crash_length = 0;

void OnEndSignal(int signal_number) {
  if (g_pending == 0) g_pending = signal_number;
}

void OnCrashSignal(int signal_number) {
  if (g_crash_length > 0) {
    ssize_t ignored = write(STDOUT_FILENO, g_crash_line, g_crash_length);
    (void)ignored;
  }
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// Whether a handler replaces whatever the signal had, or only its default action (and then
// serves once): a crash handler leaves in place one set up before it, a sanitizer's for instance.
enum class Takeover { kAlways, kOnlyOverDefault };

void Install(int signal_number, void (*handler)(int), Takeover takeover) {
  struct sigaction action;
  if (takeover == Takeover::kOnlyOverDefault) {
    struct sigaction current;
    if (sigaction(signal_number, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
  }
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = takeover == Takeover::kOnlyOverDefault ? SA_RESETHAND : 0;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

std::vector<int> OrderlyEndSignals() {
  std::vector<int> signals = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
                              SIGALRM, SIGVTALRM, SIGPROF, SIGIO,   SIGXCPU};
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
  // The real-time signals end a program by default too; those the C library keeps for itself lie
  // below SIGRTMIN.
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
  return signals;
}

void InstallEndSignals() {
  const std::string line = Cp437ToUtf8(
      Cp("\aProgrammabbruch durch einen schweren Fehler: nichts wurde mehr gesichert.\n"),
      ControlBytes::kKeep);
  g_crash_length = std::min(line.size(), sizeof g_crash_line);
  std::memcpy(g_crash_line, line.data(), g_crash_length);
  for (int s : OrderlyEndSignals()) Install(s, OnEndSignal, Takeover::kAlways);
  for (int s : kIgnoredSignals) signal(s, SIG_IGN);
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT})
    Install(s, OnCrashSignal, Takeover::kOnlyOverDefault);
}

int PendingEndSignal() { return g_pending; }

void EndIfSignalled(ProgramEnd& end) {
  const int signal_number = g_pending;
  if (signal_number != 0) end.End(128 + signal_number);
}

void NoteEndSignal(int signal_number) { OnEndSignal(signal_number); }
void ClearEndSignal() { g_pending = 0; }

}  // namespace platform
