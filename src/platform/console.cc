/*
 * Writes CP437 text to a stream as UTF-8 and reads lines and keys back, with or without a
 * full-screen interface on the terminal. Without a holder, text goes straight to the stream; with
 * one, it collects in held_ until a line end, a flush, a read or the holder's removal lets it out.
 * Reads first borrow the screen, then write the kept text, then wait for input. Failed writes of
 * text are reported once per console.
 */
#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr char kBell = '\a';

}  // namespace

void ReportLostOutput(int error) {
  std::string reason;
  switch (error) {
    case EPIPE:
      reason = "der Empfänger hat die Leitung geschlossen";
      break;
    case ENOSPC:
    case EDQUOT:
      reason = "der Datenträger ist voll";
      break;
    case EIO:
      reason = "Ein-/Ausgabefehler";
      break;
    default:
      reason = "Fehler " + std::to_string(error);
  }
  // Cp aborts on text outside CP437, so a new reason must stay within that code page. kKeep lets
  // the final line feed through as a control byte.
  const std::string line = Cp437ToUtf8(
      Cp("Die Ausgabe des Programms konnte nicht geschrieben werden: " + reason + ".\n"),
      ControlBytes::kKeep);
  // Written past stdio; a failure here is ignored, as there is nowhere left to report it.
  ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
}

void RealConsole::Write(std::string_view cp437) {
  std::string utf8 = Cp437ToUtf8(cp437, ControlBytes::kBellAndLineBreaks);
  if (holder_ != nullptr) {
    // The bell sounds when it is rung, not when the lines get out.
    const auto bells = std::remove(utf8.begin(), utf8.end(), kBell);
    // Several bells in one text ring once. Removing bytes is possible after the conversion because
    // UTF-8 uses only bytes from 0x80 up inside longer sequences.
    if (bells != utf8.end()) {
      utf8.erase(bells, utf8.end());
      holder_->RingBell();
    }
    held_ += utf8;
    if (!held_.empty() && held_.back() == '\n') ShowHeldLines();
    return;
  }
  if (std::fwrite(utf8.data(), 1, utf8.size(), out_) != utf8.size()) NoteLostOutput();
}

// Reads errno, so it must be called directly after the failed stream call.
void RealConsole::NoteLostOutput() {
  if (output_lost_) return;
  output_lost_ = true;
  ReportLostOutput(errno);
}

void RealConsole::ShowHeldLines() {
  holder_->ShowConsole();
  WriteHeldLines();
}

void RealConsole::WriteHeldLines() {
  if (held_.empty()) return;
  if (std::fwrite(held_.data(), 1, held_.size(), out_) != held_.size()) NoteLostOutput();
  // Cleared even after a failed write, so the same text is not written twice.
  held_.clear();
  if (std::fflush(out_) != 0) NoteLostOutput();
}

void RealConsole::SetScreenHolder(ScreenHolder* holder) {
  holder_ = holder;
  if (holder_ == nullptr) WriteHeldLines();
}

namespace {

// Lends the screen for the time of one read, so that the user sees what is asked.
class LentScreen {
 public:
  explicit LentScreen(ScreenHolder* holder) : holder_(holder) {
    if (holder_ != nullptr) holder_->LendScreen();
  }
  // Runs on every way out of a read, the end of input included, so each loan is paired with one
  // return.
  ~LentScreen() {
    if (holder_ != nullptr) holder_->TakeScreenBack();
  }
  LentScreen(const LentScreen&) = delete;
  LentScreen& operator=(const LentScreen&) = delete;

 private:
  ScreenHolder* holder_;
};

}  // namespace

bool RealConsole::ReadLine(std::string* line) {
  LentScreen lent(holder_);
  WriteHeldLines();
  std::fflush(out_);
  std::string raw;
  int c;
  while ((c = std::fgetc(in_)) != EOF && c != '\n') raw.push_back(static_cast<char>(c));
  // A last line without a line feed still counts: "ja" and then the end of input returns true. An
  // empty line is true as well, with empty text.
  if (c == EOF && raw.empty()) return false;
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  // Typed text is UTF-8; characters the code page lacks become '?'.
  std::optional<std::string> text = Utf8ToCp437(raw);
  *line = text ? *text : std::string(raw.size(), '?');
  return true;
}

bool RealConsole::ReadKey(char* key) {
  LentScreen lent(holder_);
  WriteHeldLines();
  std::fflush(out_);
  const int fd = fileno(in_);
  termios saved;
  const bool tty = fd >= 0 && isatty(fd) && tcgetattr(fd, &saved) == 0;
  if (tty) {
    termios raw = saved;
    // Without ICANON a key arrives before Enter is pressed, and without ECHO it is not shown. VMIN
    // 1 with VTIME 0 makes the read wait for one byte without a time limit.
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
  }
  const int c = std::fgetc(in_);
  // Restored before the check for EOF, so that the terminal gets its settings back on both
  // returns.
  if (tty) tcsetattr(fd, TCSANOW, &saved);
  if (c == EOF) return false;
  *key = static_cast<char>(c);
  return true;
}

bool RealConsole::ReadsFromTerminal() const {
  const int fd = fileno(in_);
  return fd >= 0 && isatty(fd) == 1;
}

void RealConsole::Delay(int milliseconds) {
  if (holder_ == nullptr) std::fflush(out_);
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // nanosleep stores the time still to go in left, so a signal does not shorten the pause. A delay
  // of 1500 starts as 1 s and 500000000 ns.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void RealConsole::Flush() {
  if (holder_ == nullptr) {
    if (std::fflush(out_) != 0) NoteLostOutput();
  } else if (!held_.empty()) {
    // Shows an unfinished line too; with nothing kept, the full-screen picture is left alone.
    ShowHeldLines();
  }
}

void WaitForEnter(Console& console) {
  if (console.ReadsFromTerminal()) console.WriteLine(kPressEnterLine);
  std::string ignored;
  console.ReadLine(&ignored);
}

}  // namespace platform
