// The console: plain lines on standard output before and after the full-screen phase, and the
// file layer's messages during it. Texts arrive as CP437 and leave as UTF-8; BEL, CR and LF stay
// control characters, every other byte below 0x20 (from a customer's name, say) is shown as its
// glyph, so that no escape sequence reaches the terminal. main.cc hands the real one down; tests
// hand a recording console.
#ifndef FRISTWARTE_PLATFORM_CONSOLE_H_
#define FRISTWARTE_PLATFORM_CONSOLE_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

class Console {
 public:
  virtual ~Console() = default;
  // Writes CP437 text without a line end.
  virtual void Write(std::string_view cp437) = 0;
  // Writes CP437 text and a line end.
  void WriteLine(std::string_view cp437) {
    Write(cp437);
    Write("\n");
  }
  // Reads one line (without its end) as CP437. Returns false at the end of input, so that a run
  // without a console (a cron job) goes on at once instead of waiting.
  virtual bool ReadLine(std::string* line) = 0;
  // Reads one key press; returns false at the end of input.
  virtual bool ReadKey(char* key) = 0;
  // Whether the reads come from a terminal, where a user can be asked to press a key.
  virtual bool ReadsFromTerminal() const = 0;
  virtual void Delay(int milliseconds) = 0;
  // Pushes written text out (before the screen changes hands or the program ends).
  virtual void Flush() = 0;
};

// The full-screen interface while it holds the terminal: console lines cannot be written over
// its picture (they would vanish with the alternate screen), so the console has the terminal
// shown in line mode for a moment when a line is complete, lends the screen out while it asks
// the user, and rings the bell through the terminal.
class ScreenHolder {
 public:
  virtual ~ScreenHolder() = default;
  // Gives the terminal back to line mode, so that lines can be written and read.
  virtual void LendScreen() = 0;
  // Takes the terminal again and redraws the full picture.
  virtual void TakeScreenBack() = 0;
  // Gives the terminal to line mode for a moment, so that the lines written now are seen; the
  // full picture comes back by itself a little later.
  virtual void ShowConsole() = 0;
  // Sounds the terminal's bell now.
  virtual void RingBell() = 0;
};

// Standard input and output of the process (or the given streams).
class RealConsole : public Console {
 public:
  RealConsole(FILE* in = stdin, FILE* out = stdout) : in_(in), out_(out) {}
  void Write(std::string_view cp437) override;
  bool ReadLine(std::string* line) override;
  bool ReadKey(char* key) override;
  bool ReadsFromTerminal() const override;
  void Delay(int milliseconds) override;
  void Flush() override;

  // While a holder is set, a bell in the text rings through it at once, and the text is kept
  // until a line is complete or flushed: then the holder shows the console and the text is
  // written. Kept text is also written when the holder lends the screen for a read and when it
  // goes (nullptr: the terminal is in line mode again, for good or for a shell).
  void SetScreenHolder(ScreenHolder* holder);

 private:
  void WriteHeldLines();
  void ShowHeldLines();
  // Reports the first write that failed (ReportLostOutput); later ones fail the same way.
  void NoteLostOutput();

  FILE* in_;
  FILE* out_;
  ScreenHolder* holder_ = nullptr;
  std::string held_;  // UTF-8 text written while the screen was held, without its bells
  bool output_lost_ = false;
};

// Says on standard error, in one German line with the reason for the error number, that standard
// output could not take the program's lines (a pipe whose reader has gone, a full disk): the
// lines themselves are lost.
void ReportLostOutput(int error);

// Waits until the user presses Enter on the console; at the end of input it goes on at once.
// On a terminal a line asks for the key first.
void WaitForEnter(Console& console);

// The line that asks for Enter, in CP437.
inline constexpr std::string_view kPressEnterLine = "Weiter mit der Eingabetaste ...";

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_CONSOLE_H_
