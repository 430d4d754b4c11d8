/*
 * Runs a program as a child process and waits for it, while the parent ignores the signals in
 * kPassedSignals. The order matters: they are ignored before the fork, set to default in the
 * child, and restored in the parent after the wait.
 */
#include "platform/shell_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/end_signals.h"

namespace platform {
namespace {

constexpr int kPassedSignals[] = {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU};

}  // namespace

int RealShellProcess::Run(const std::string& program) {
  // A pipe closed by a successful exec tells the parent whether the program started.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction saved[sizeof kPassedSignals / sizeof kPassedSignals[0]];
  for (size_t i = 0; i < sizeof kPassedSignals / sizeof kPassedSignals[0]; ++i) {
    sigaction(kPassedSignals[i], &ignore, &saved[i]);
  }
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    // An ignored signal stays ignored across exec, so the child has to undo it first.
    for (int sig : kPassedSignals) signal(sig, SIG_DFL);
    // What the program ignores, the shell and its commands must not (a pipe into head).
    for (int sig : kIgnoredSignals) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    const int error = errno;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    // Leaves without running exit handlers or flushing stdio buffers copied from the parent.
    _exit(127);
  }
  // While the parent held this end open, the read below would never see end of file.
  close(report[1]);
  int result = -1;
  if (child > 0) {
    int error = 0;
    ssize_t n;
    do {
      n = read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    int status = 0;
    pid_t done;
    do {
      done = waitpid(child, &status, 0);
    } while (done < 0 && errno == EINTR);
    // Bytes read mean that exec failed, which leaves -1. Otherwise exit status 3 gives 3, and
    // death by signal 9 gives 137.
    if (n <= 0 && done == child) {
      result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  close(report[0]);
  for (size_t i = 0; i < sizeof kPassedSignals / sizeof kPassedSignals[0]; ++i) {
    sigaction(kPassedSignals[i], &saved[i], nullptr);
  }
  return result;
}

std::string ShellProgramName(HostEnv& env) {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    std::string value;
    if (env.GetEnv(name, &value) && !value.empty()) return value;
  }
  return "/bin/sh";
}

}  // namespace platform
