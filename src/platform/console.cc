#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/cp437.h"

namespace platform {
namespace {

Console* g_console = nullptr;

}  // namespace

void RealConsole::Write(std::string_view cp437) {
  const std::string utf8 = Cp437ToUtf8(cp437, ControlBytes::kKeep);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

bool RealConsole::ReadLine(std::string* line) {
  std::fflush(stdout);
  std::string raw;
  int c;
  while ((c = std::fgetc(stdin)) != EOF && c != '\n') raw.push_back(static_cast<char>(c));
  if (c == EOF && raw.empty()) return false;
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  // Typed text is UTF-8; characters the code page lacks become '?'.
  std::optional<std::string> text = Utf8ToCp437(raw);
  *line = text ? *text : std::string(raw.size(), '?');
  return true;
}

bool RealConsole::ReadKey(char* key) {
  std::fflush(stdout);
  termios saved;
  const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (tty) {
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  const int c = std::fgetc(stdin);
  if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  if (c == EOF) return false;
  *key = static_cast<char>(c);
  return true;
}

void RealConsole::Delay(int milliseconds) {
  std::fflush(stdout);
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void RealConsole::Flush() { std::fflush(stdout); }

Console& TheConsole() {
  static RealConsole real;
  return g_console ? *g_console : real;
}

Console* SetConsole(Console* console) {
  Console* previous = g_console;
  g_console = console;
  return previous;
}

void WaitForEnter() {
  std::string ignored;
  TheConsole().ReadLine(&ignored);
}

}  // namespace platform
