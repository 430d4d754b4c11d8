// The orderly end on a signal from outside: every signal that would end the program (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, ...) is noted by a handler and acted on by the
// program at its next safe point (EndIfSignalled), where it ends through its exit handlers
// (modified collections are saved, the terminal is given back) with exit status 128 + the
// signal. Doing the end inside the handler would run file code in the middle of whatever the
// program was doing. A crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGABRT) ends the program at once
// without any saving, because memory may be damaged; the files on disk keep what was last saved.
// SIGPIPE and SIGXFSZ are ignored: a write to a closed pipe or beyond the file size limit fails
// and is reported as a write error, instead of ending the program unsaved.
#ifndef FRISTWARTE_PLATFORM_END_SIGNALS_H_
#define FRISTWARTE_PLATFORM_END_SIGNALS_H_

#include <csignal>
#include <vector>

namespace platform {

class ProgramEnd;

// The signals of the orderly end: all whose default action ends the program, except SIGKILL and
// SIGSTOP (which cannot be caught), the crash and trap signals, and the two ignored ones.
std::vector<int> OrderlyEndSignals();
// The signals the program ignores; a program it starts gets their default action back.
inline constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// Installs the handlers. The ending signals interrupt a wait for input (no automatic restart),
// so that a program waiting for Enter ends at once. A crash handler is installed only where no
// other handler (a sanitizer's) is in place; it writes one line and dies by the signal.
void InstallEndSignals();

// The ending signal that arrived and was not acted on yet; 0 when none.
int PendingEndSignal();
// Ends the program through end with 128 + the signal when one arrived (end runs the exit
// handlers).
void EndIfSignalled(ProgramEnd& end);

// Notes a signal as the handler does, and forgets it again. The noted signal lives where the
// handler can reach it, in one flag for the process; a test notes one this way because raising a
// real signal would need the program's handlers installed in the test process.
void NoteEndSignal(int signal_number);
void ClearEndSignal();

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_END_SIGNALS_H_
