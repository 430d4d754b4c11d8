#include "platform/signal_hold.h"

#include <signal.h>

#include "platform/end_signals.h"

namespace platform {
namespace {

// The signal mask belongs to the process, so the nesting of holds and the mask before the
// outermost one are kept once for the process.
int g_depth = 0;
sigset_t g_saved;

}  // namespace

SignalHold::SignalHold() {
  if (g_depth++ > 0) return;
  sigset_t held;
  sigemptyset(&held);
  for (int s : OrderlyEndSignals()) sigaddset(&held, s);
  sigprocmask(SIG_BLOCK, &held, &g_saved);
}

SignalHold::~SignalHold() {
  if (--g_depth > 0) return;
  // Restoring the earlier mask delivers what arrived meanwhile.
  sigprocmask(SIG_SETMASK, &g_saved, nullptr);
}

}  // namespace platform
