#include "platform/process.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/program_end.h"
#include "testing/recording_console.h"

namespace platform {
namespace {

TEST(ProgramEnd, RunsHandlersOnceLastInstalledFirst) {
  fwtest::ProgramEndCatcher end;
  std::string order;
  end.PushExitHandler([&] { order += "utility;"; });
  end.PushExitHandler([&] { order += "shutdown;"; });
  EXPECT_EQ(end.Run([&] { end.End(0); }), 0);
  EXPECT_EQ(order, "shutdown;utility;");
  EXPECT_EQ(end.Run([&] { end.End(3); }), 3);
  EXPECT_EQ(order, "shutdown;utility;");
}

TEST(ProgramEnd, AStopInsideAHandlerEndsAtOnceWithoutRunningThemAgain) {
  fwtest::RecordingConsole console;
  fwtest::ProgramEndCatcher end;
  int utility_runs = 0;
  end.PushExitHandler([&] { ++utility_runs; });
  end.PushExitHandler([&] { RuntimeErrorStop(end, console, 101, "FWrite", "/tmp/x"); });
  EXPECT_EQ(end.Run([&] { end.End(0); }), 101);
  EXPECT_EQ(utility_runs, 0);
  EXPECT_EQ(console.text(), "Runtime error 101 at FWrite /tmp/x\n");
}

}  // namespace
}  // namespace platform
