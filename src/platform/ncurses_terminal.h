// The real terminal: ncursesw on the process's terminal. It draws the cell grid with the CP437
// table (only changed cells are sent), reads input bytes and decodes nothing itself beyond the
// keys the terminal names, reports the mouse (with movement while a button is held), and always
// gives the terminal back: at Close, at every program end, on SIGTERM, SIGHUP, SIGINT and SIGQUIT
// and on crash signals (a reset string written with write(2), the saved terminal settings put
// back, the signal raised again). Ctrl-Z suspends; fg resumes with a full redraw. While it is
// open, a console line that is written shows the console (line mode) for a moment, and the
// console's bell rings through it.
// This is the only file of the program that includes ncurses.
#ifndef FRISTWARTE_PLATFORM_NCURSES_TERMINAL_H_
#define FRISTWARTE_PLATFORM_NCURSES_TERMINAL_H_

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/terminal.h"

namespace platform {

class NcursesTerminal : public Terminal {
 public:
  // Takes the terminal on in and out (a terminal device). Returns nullptr with a German message
  // in *error (CP437) when TERM names no known terminal, the terminal cannot address the cursor
  // (TERM=dumb), out is not a terminal, or another NcursesTerminal is open. While the terminal
  // is held, the lines written on console (when given) wait until it is given back.
  static std::unique_ptr<NcursesTerminal> Open(FILE* in, FILE* out, std::string* error,
                                               RealConsole* console = nullptr);
  ~NcursesTerminal() override;

  // Gives the terminal back (idempotent).
  void Close();
  bool is_open() const { return open_; }

  int Width() override;
  int Height() override;
  int Colors() override { return colors_; }
  bool ColorSuppressed() override { return color_suppressed_; }
  PollResult Poll(int timeout_ms, std::vector<InputItem>* burst) override;
  void Present(const std::vector<ScreenCell>& cells, int width, int height,
               const CursorState& cursor, AttributeMode mode) override;
  void Invalidate() override;
  void Suspend() override;
  void Resume() override;
  int64_t NowMilliseconds() override;
  void Beep() override;

  // Gives the terminal to line mode, so that the console's lines are seen; the next Poll or
  // Present takes it back once they have been shown for kConsoleShowMs, waiting out the rest of
  // that time first. A terminal that is suspended already stays so.
  void ShowConsole();
  static constexpr int kConsoleShowMs = 3000;

 private:
  NcursesTerminal() = default;
  void Take(int code, std::vector<InputItem>* burst);
  int PairFor(int fg, int bg);
  void DefineExtraKeys();
  void EndConsoleShow();

  void* screen_ = nullptr;  // SCREEN*
  RealConsole* console_ = nullptr;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  bool open_ = false;
  bool suspended_ = false;
  bool invalid_ = true;
  int colors_ = 0;
  bool color_suppressed_ = false;
  std::vector<ScreenCell> shown_;
  int shown_width_ = 0;
  int shown_height_ = 0;
  int cursor_mode_ = -1;
  bool showing_console_ = false;
  int64_t show_until_ms_ = 0;
  std::map<int, std::pair<TermKey, uint8_t>> keys_;  // ncurses key code -> key, modifiers
  std::map<int, int> pairs_;                         // fg * 256 + bg -> colour pair
  int next_pair_ = 1;
};

// Gives back the NcursesTerminal that is open; nothing when none is.
void CloseOpenTerminal();

// The process's own terminal on standard input and output, for the full-screen phase; the lines
// of the given console wait while it is held. The first terminal taken installs an exit handler
// on end that gives back whichever terminal is open when the program ends.
class NcursesTerminalSource : public TerminalSource {
 public:
  NcursesTerminalSource(RealConsole* console, ProgramEnd* end) : console_(console), end_(end) {}
  std::unique_ptr<Terminal> Open(std::string* error) override;

 private:
  RealConsole* console_;
  ProgramEnd* end_;
  bool exit_handler_pushed_ = false;
};

// Puts the terminal back at once, with only async-signal-safe calls (for handlers and fatal
// paths). Does nothing when no NcursesTerminal is open.
void RestoreTerminalNow();

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_NCURSES_TERMINAL_H_
