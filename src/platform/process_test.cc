/*
 * Drives ProgramEnd and RuntimeErrorStop to their end inside the test process: the catcher's Run
 * hands back the exit code, and the recording console keeps the text written. Handlers leave
 * traces in local variables, which show the order in which they ran and whether they ran at all.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/cp437.h"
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
  // End takes each handler off the list before running it, so this second end finds none left and
  // order stays as it was.
  EXPECT_EQ(end.Run([&] { end.End(3); }), 3);
  EXPECT_EQ(order, "shutdown;utility;");
}

TEST(ProgramEnd, AStopInsideAHandlerEndsAtOnceWithoutRunningThemAgain) {
  fwtest::RecordingConsole console;
  fwtest::ProgramEndCatcher end;
  int utility_runs = 0;
  end.PushExitHandler([&] { ++utility_runs; });
  // Installed last, so it runs first: End(0) calls it while ending_ is set, and the nested
  // End(101) skips the handler loop. The utility handler is therefore never reached, and 101 takes
  // the place of 0.
  end.PushExitHandler([&] { RuntimeErrorStop(end, console, 101, "FWrite", "/tmp/x"); });
  EXPECT_EQ(end.Run([&] { end.End(0); }), 101);
  EXPECT_EQ(utility_runs, 0);
  EXPECT_EQ(console.text(),
            Cp("Runtime error 101 at FWrite /tmp/x: kein Platz auf dem Datenträger\n"));
}

TEST(RuntimeErrorStop, SaysAfterTheFileWhatWentWrongInGermanWords) {
  struct {
    int code;
    // An errno value, or 0 where the host gave no reason. A value without words of its own is
    // expected as its number, as 4242 is, and so is a code without words, as 77 is.
    int host_error;
    const char* operation;
    const char* file;
    const char* want;
  } kCases[] = {
      {5, EACCES, "FNew", "/d/K.KDB", "Runtime error 5 at FNew /d/K.KDB: Zugriff verweigert"},
      // The host's reason says more than the code, which is 5 for all three.
      {5, EISDIR, "FNew", "/d/K.KDB", "Runtime error 5 at FNew /d/K.KDB: ist ein Verzeichnis"},
      {5, EROFS, "Setup.SaveAll Create", "/d/FW.INI",
       "Runtime error 5 at Setup.SaveAll Create /d/FW.INI: Datenträger ist schreibgeschützt"},
      {2, ENOENT, "FNew", "/d/K.KMT", "Runtime error 2 at FNew /d/K.KMT: Datei nicht gefunden"},
      {101, ENOSPC, "Safety", "/d/K.$DB",
       "Runtime error 101 at Safety /d/K.$DB: kein Platz auf dem Datenträger"},
      // Where only the code is known, the code says it.
      {101, 0, "FWrite", "/d/K.KDB", "Runtime error 101 at FWrite /d/K.KDB: kein Platz auf dem Datenträger"},
      {100, 0, "Setup.LoadAll", "/d/FW.INI",
       "Runtime error 100 at Setup.LoadAll /d/FW.INI: Datei kürzer als erwartet"},
      {3, 0, "GetDir", "", "Runtime error 3 at GetDir: Pfad nicht gefunden"},
      {162, 4242, "FCalcSize", "/d/K.KDB", "Runtime error 162 at FCalcSize /d/K.KDB: Systemfehler 4242"},
      {77, 0, "FSave", "/d/K.KDB", "Runtime error 77 at FSave /d/K.KDB: Fehler 77"},
  };
  for (const auto& c : kCases) {
    // Built anew for each row, so that the text compared below holds this row's line alone.
    fwtest::RecordingConsole console;
    fwtest::ProgramEndCatcher end;
    EXPECT_EQ(end.Run([&] {
      RuntimeErrorStop(end, console, c.code, c.operation, Cp(c.file), c.host_error);
    }),
              c.code);
    EXPECT_EQ(console.text(), Cp(c.want) + "\n") << c.want;
  }
}

}  // namespace
}  // namespace platform
