#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
  FILE* out_;
  int lent_ = 0;
  int taken_back_ = 0;
  std::string written_at_lend_;
};

TEST(RealConsole, KeepsLinesWhileTheScreenIsHeldAndShowsThemBeforeAskingTheUser) {
  FILE* in = std::tmpfile();
  FILE* out = std::tmpfile();
  std::fputs("ja\n", in);
  std::rewind(in);
  RealConsole console(in, out);
  CountingHolder holder(out);
  console.SetScreenHolder(&holder);
  console.WriteLine("\x07" "Gr\x94\xE1" "e");
  console.Flush();
  EXPECT_EQ(Contents(out), "");  // nothing over the full-screen picture
  std::fseek(out, 0, SEEK_END);

  std::string answer;
  ASSERT_TRUE(console.ReadLine(&answer));
  EXPECT_EQ(answer, "ja");
  EXPECT_EQ(holder.lent_, 1);
  EXPECT_EQ(holder.taken_back_, 1);
  EXPECT_EQ(Contents(out), "\x07" "Größe\n");  // written while the screen was lent

  console.WriteLine("danach");
  EXPECT_EQ(Contents(out), "\x07" "Größe\n");
  console.SetScreenHolder(nullptr);  // the terminal is given back
  EXPECT_EQ(Contents(out), "\x07" "Größe\ndanach\n");
  console.WriteLine("frei");
  EXPECT_EQ(Contents(out), "\x07" "Größe\ndanach\nfrei\n");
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

}  // namespace
}  // namespace platform
