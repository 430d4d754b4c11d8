#include "platform/print_spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"

extern char** environ;

namespace platform {
namespace {

// Enough of the error output to hold its first lines; the rest is read and dropped.
constexpr size_t kKeptErrorBytes = 4096;

// A text from the host (UTF-8) as one CP437 line: characters that code page 437 lacks, and
// bytes that are no UTF-8, become "?".
std::string HostLineToCp437(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t end = pos + 1;
    while (end < utf8.size() && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80) ++end;
    const std::optional<std::string> c = Utf8ToCp437(utf8.substr(pos, end - pos));
    const bool printable = c && !c->empty() && static_cast<uint8_t>((*c)[0]) >= 0x20;
    out += printable ? *c : std::string("?");
    pos = end;
  }
  return out;
}

// The first line of the error output that holds more than blanks, without its line end.
std::string FirstErrorLine(std::string_view err) {
  size_t pos = 0;
  while (pos < err.size()) {
    size_t end = err.find('\n', pos);
    if (end == std::string_view::npos) end = err.size();
    std::string_view line = err.substr(pos, end - pos);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    if (line.find_first_not_of(" \t") != std::string_view::npos) return HostLineToCp437(line);
    pos = end + 1;
  }
  return "";
}

// SIGPIPE held back while the job is written, so that a spooler that stops reading ends the
// write with EPIPE instead of ending the program. A SIGPIPE that this write raised is taken out
// of the pending set before the old mask returns; one that was pending before stays.
class PipeSignalHold {
 public:
  PipeSignalHold() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~PipeSignalHold() {
    if (raised_ && !was_pending_) {
      const timespec no_wait = {0, 0};
      while (sigtimedwait(&pipe_, nullptr, &no_wait) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHold(const PipeSignalHold&) = delete;
  PipeSignalHold& operator=(const PipeSignalHold&) = delete;
  void NoteRaised() { raised_ = true; }

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool was_pending_ = false;
  bool raised_ = false;
};

void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

// Starts the spooler with its standard input and error output on the given pipe ends and its
// standard output on /dev/null; the child starts with no signal blocked and the signals that
// end it at their default. Returns the error number of a failed start, 0 on success.
int Spawn(const std::string& command, const std::string& title, int in_fd, int err_fd,
          pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  int error;
  if (command.empty()) {
    char* argv[] = {const_cast<char*>("lp"), const_cast<char*>("-t"),
                    const_cast<char*>(title.c_str()), nullptr};
    error = posix_spawnp(pid, "lp", &actions, &attr, argv, environ);
  } else {
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                    const_cast<char*>(command.c_str()), const_cast<char*>("sh"),
                    const_cast<char*>(title.c_str()), nullptr};
    error = posix_spawn(pid, "/bin/sh", &actions, &attr, argv, environ);
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// Writes the job and reads the error output at the same time (a spooler may write much before it
// reads), until the job is written or refused and the error output has ended. Returns false when
// the spooler stopped reading before the end of the job.
bool Exchange(std::string_view job, int* in_fd, int* err_fd, std::string* err,
              PipeSignalHold* hold) {
  fcntl(*in_fd, F_SETFL, fcntl(*in_fd, F_GETFL) | O_NONBLOCK);
  size_t written = 0;
  bool whole = true;
  if (job.empty()) CloseFd(in_fd);
  while (*in_fd >= 0 || *err_fd >= 0) {
    pollfd fds[2];
    nfds_t n = 0;
    if (*in_fd >= 0) fds[n++] = {*in_fd, POLLOUT, 0};
    if (*err_fd >= 0) fds[n++] = {*err_fd, POLLIN, 0};
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (*in_fd >= 0 && fds[0].revents != 0) {
      const ssize_t w = write(*in_fd, job.data() + written, job.size() - written);
      if (w > 0) {
        written += static_cast<size_t>(w);
        if (written == job.size()) CloseFd(in_fd);
      } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
        if (errno == EPIPE) hold->NoteRaised();
        whole = false;
        CloseFd(in_fd);
      }
    }
    if (*err_fd >= 0 && fds[n - 1].revents != 0) {
      char buf[4096];
      const ssize_t r = read(*err_fd, buf, sizeof buf);
      if (r > 0) {
        if (err->size() < kKeptErrorBytes) err->append(buf, static_cast<size_t>(r));
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        CloseFd(err_fd);
      }
    }
  }
  CloseFd(in_fd);
  CloseFd(err_fd);
  return whole;
}

PrintResult Refused(std::string why) { return PrintResult{false, std::move(why)}; }

// Whether "lpstat -r" says that no scheduler runs, in the C locale's words; false when it cannot
// be asked. lp names only a missing destination then, which sends the user looking for a
// printer instead of the print service.
bool SchedulerDown() {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v(*e);
    if (v.starts_with("LC_ALL=") || v.starts_with("LC_MESSAGES=") || v.starts_with("LANG=") ||
        v.starts_with("LANGUAGE=")) {
      continue;
    }
    env_text.emplace_back(v);
  }
  env_text.emplace_back("LC_ALL=C");
  std::vector<char*> env;
  for (std::string& v : env_text) env.push_back(v.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("lpstat"), const_cast<char*>("-r"), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, "lpstat", &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  if (error == 0) {
    char buf[512];
    for (;;) {
      const ssize_t r = read(out[0], buf, sizeof buf);
      if (r > 0 && text.size() < kKeptErrorBytes) text.append(buf, static_cast<size_t>(r));
      if (r == 0 || (r < 0 && errno != EINTR)) break;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(out[0]);
  return text.find("not running") != std::string::npos;
}

}  // namespace

PrintResult RealPrintSpooler::Print(std::string_view utf8_job, std::string_view utf8_title) {
  int in[2];
  int err[2];
  if (pipe2(in, O_CLOEXEC) != 0)
    return Refused("Druckauftrag: " + HostLineToCp437(strerror(errno)));
  if (pipe2(err, O_CLOEXEC) != 0) {
    const int error = errno;
    close(in[0]);
    close(in[1]);
    return Refused("Druckauftrag: " + HostLineToCp437(strerror(error)));
  }
  pid_t pid = 0;
  const int spawn_error = Spawn(command_, std::string(utf8_title), in[0], err[1], &pid);
  close(in[0]);
  close(err[1]);
  if (spawn_error != 0) {
    close(in[1]);
    close(err[0]);
    const std::string what = command_.empty() ? "lp" : "/bin/sh";
    if (spawn_error == ENOENT) return Refused(what + " nicht gefunden");
    return Refused(what + ": " + HostLineToCp437(strerror(spawn_error)));
  }

  std::string err_text;
  bool whole;
  {
    PipeSignalHold hold;
    int in_fd = in[1];
    int err_fd = err[0];
    whole = Exchange(utf8_job, &in_fd, &err_fd, &err_text, &hold);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }

  const bool exited_ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (whole && exited_ok) return PrintResult{};
  std::string line = FirstErrorLine(err_text);
  if (command_.empty() && SchedulerDown()) {
    PrintResult result = Refused(line.empty() ? "lp: kein Druckdienst" : std::move(line));
    result.service_down = true;
    return result;
  }
  if (!line.empty()) return Refused(std::move(line));
  const std::string what = command_.empty() ? "lp" : "Druckbefehl";
  if (WIFSIGNALED(status)) {
    return Refused(what + " durch Signal " + std::to_string(WTERMSIG(status)) + " beendet");
  }
  if (!exited_ok) return Refused(what + " endete mit Code " + std::to_string(WEXITSTATUS(status)));
  return Refused(what + " hat den Auftrag nicht ganz gelesen");
}

std::string PrintCommandSetting(HostEnv& env) {
  std::string value;
  if (!env.GetEnv("FW_PRINT_COMMAND", &value)) return "";
  return value;
}

}  // namespace platform
