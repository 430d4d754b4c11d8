#include "platform/console.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"

namespace platform {
namespace {

std::string Contents(FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  int c;
  while ((c = std::fgetc(f)) != EOF) text.push_back(static_cast<char>(c));
  return text;
}

class CountingHolder : public ScreenHolder {
 public:
  explicit CountingHolder(FILE* out) : out_(out) {}
  void LendScreen() override {
    ++lent_;
    written_at_lend_ = Contents(out_);
    std::fseek(out_, 0, SEEK_END);
  }
  void TakeScreenBack() override { ++taken_back_; }
  void ShowConsole() override {
    ++shown_;
    written_at_show_ = Contents(out_);
    std::fseek(out_, 0, SEEK_END);
  }
  void RingBell() override { ++bells_; }
  FILE* out_;
  int lent_ = 0;
  int taken_back_ = 0;
  int shown_ = 0;
  int bells_ = 0;
  std::string written_at_lend_;
  std::string written_at_show_;
};

// While the full screen holds the terminal: the bell rings through it at once, and text is
// written (the console shown first) as soon as a line is complete or flushed.
TEST(RealConsole, RingsTheBellAndShowsEachLineWhenItIsWrittenWhileTheScreenIsHeld) {
  FILE* out = std::tmpfile();
  RealConsole console(stdin, out);
  CountingHolder holder(out);
  console.SetScreenHolder(&holder);

  console.Write("\aDesktopfehler->Hintergrund");  // no line end: it waits for the flush
  EXPECT_EQ(holder.bells_, 1);
  EXPECT_EQ(holder.shown_, 0);
  EXPECT_EQ(Contents(out), "");
  console.Flush();
  EXPECT_EQ(holder.shown_, 1);
  EXPECT_EQ(holder.written_at_show_, "");                  // shown before anything is written
  EXPECT_EQ(Contents(out), "Desktopfehler->Hintergrund");  // its bell has rung already

  console.Write("\n");
  console.WriteLine(Cp("\aGröße"));
  EXPECT_EQ(holder.bells_, 2);
  EXPECT_EQ(holder.shown_, 3);
  EXPECT_EQ(Contents(out), "Desktopfehler->Hintergrund\nGröße\n");

  console.Write("\a");  // a bell alone shows nothing
  console.Flush();
  EXPECT_EQ(holder.bells_, 3);
  EXPECT_EQ(holder.shown_, 3);
  console.Write("halb");
  EXPECT_EQ(Contents(out), "Desktopfehler->Hintergrund\nGröße\n");
  console.SetScreenHolder(nullptr);  // the terminal is given back
  EXPECT_EQ(Contents(out), "Desktopfehler->Hintergrund\nGröße\nhalb");
  console.WriteLine("\afrei");  // in line mode the bell goes out with the text
  EXPECT_EQ(Contents(out), "Desktopfehler->Hintergrund\nGröße\nhalb\afrei\n");
  EXPECT_EQ(holder.bells_, 3);
  EXPECT_EQ(holder.lent_, 0);
  std::fclose(out);
}

// The program's own bell and line ends go out as control characters; any other control byte in
// a line (from a customer's name) is written as its glyph, in line mode and while the screen is
// held, so that no escape sequence reaches the terminal.
TEST(RealConsole, WritesControlBytesOtherThanBellAndLineEndsAsGlyphs) {
  FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  RealConsole console(stdin, out);
  console.WriteLine("\aName: \x1B]0;PWNED\x07 \x1B[6n\t\x01\r");
  EXPECT_EQ(Contents(out), "\aName: ←]0;PWNED\a ←[6n○☺\r\n");
  std::fclose(out);

  FILE* held_out = std::tmpfile();
  ASSERT_NE(held_out, nullptr);
  RealConsole held(stdin, held_out);
  CountingHolder holder(held_out);
  held.SetScreenHolder(&holder);
  held.WriteLine("\x1B[2J");
  held.SetScreenHolder(nullptr);
  EXPECT_EQ(Contents(held_out), "←[2J\n");
  std::fclose(held_out);
}

TEST(RealConsole, LendsTheScreenToAskTheUserAfterTheTextKeptSoFar) {
  FILE* in = std::tmpfile();
  FILE* out = std::tmpfile();
  std::fputs("ja\n", in);
  std::rewind(in);
  RealConsole console(in, out);
  CountingHolder holder(out);
  console.SetScreenHolder(&holder);
  console.Write("Weiter? ");
  EXPECT_EQ(Contents(out), "");

  std::string answer;
  ASSERT_TRUE(console.ReadLine(&answer));
  EXPECT_EQ(answer, "ja");
  EXPECT_EQ(holder.lent_, 1);
  EXPECT_EQ(holder.taken_back_, 1);
  EXPECT_EQ(holder.written_at_lend_, "");  // lent before the question is written
  EXPECT_EQ(Contents(out), "Weiter? ");
  EXPECT_EQ(holder.shown_, 0);
  std::fclose(in);
  std::fclose(out);
}

TEST(RealConsole, EndOfInputGoesOnAtOnce) {
  FILE* in = std::tmpfile();
  FILE* out = std::tmpfile();
  RealConsole console(in, out);
  std::string line = "unchanged";
  EXPECT_FALSE(console.ReadLine(&line));
  EXPECT_EQ(line, "unchanged");
  char key = 'x';
  EXPECT_FALSE(console.ReadKey(&key));
  std::fclose(in);
  std::fclose(out);
}

// Waiting for Enter asks for it where a user reads the console, and says nothing where the
// input is a file or a pipe (a start-up batch).
TEST(WaitForEnter, AsksForTheKeyOnlyWhenTheInputIsATerminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  FILE* terminal = std::fopen(ptsname(master), "r");
  ASSERT_NE(terminal, nullptr);
  ASSERT_EQ(write(master, "\n", 1), 1);
  FILE* file = std::tmpfile();
  std::fputs("\n", file);
  std::rewind(file);
  struct {
    const char* what;
    FILE* in;
    bool terminal;
  } kCases[] = {{"a terminal", terminal, true}, {"a file", file, false}};
  for (const auto& c : kCases) {
    FILE* out = std::tmpfile();
    RealConsole console(c.in, out);
    EXPECT_EQ(console.ReadsFromTerminal(), c.terminal) << c.what;
    WaitForEnter(console);
    EXPECT_EQ(Contents(out), c.terminal ? "Weiter mit der Eingabetaste ...\n" : "") << c.what;
    std::fclose(out);
  }
  std::fclose(file);
  std::fclose(terminal);
  close(master);
}

}  // namespace
}  // namespace platform
