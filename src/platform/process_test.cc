#include "platform/process.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/program_end.h"
#include "testing/recording_console.h"

namespace platform {
namespace {

TEST(EndProgram, RunsHandlersOnceLastInstalledFirst) {
  fwtest::ProgramEndCatcher catcher;
  std::string order;
  PushExitHandler([&] { order += "utility;"; });
  PushExitHandler([&] { order += "shutdown;"; });
  EXPECT_EQ(catcher.Run([] { EndProgram(0); }), 0);
  EXPECT_EQ(order, "shutdown;utility;");
  EXPECT_EQ(catcher.Run([] { EndProgram(3); }), 3);
  EXPECT_EQ(order, "shutdown;utility;");
}

TEST(EndProgram, AStopInsideAHandlerEndsAtOnceWithoutRunningThemAgain) {
  fwtest::RecordingConsole console;
  fwtest::ProgramEndCatcher catcher;
  int utility_runs = 0;
  PushExitHandler([&] { ++utility_runs; });
  PushExitHandler([&console] { RuntimeErrorStop(console, 101, "FWrite", "/tmp/x"); });
  EXPECT_EQ(catcher.Run([] { EndProgram(0); }), 101);
  EXPECT_EQ(utility_runs, 0);
  EXPECT_EQ(console.text(), "Runtime error 101 at FWrite /tmp/x\n");
}

}  // namespace
}  // namespace platform
