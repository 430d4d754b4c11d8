/*
 * Runs the stops for failed file operations against a recording console and a catcher for the
 * program's end, which turns ending the program into a value that can be compared. The
 * table-driven tests hand a status or a start-up failure to EndIfFailed inside end.Run, then check
 * the exit code and the recorded lines. Two outcomes without output are covered as well: a status
 * that lets the program go on, and a noted signal that ends it silently. The noted signal lives
 * outside the console and the catcher, so the test that sets it must also clear it.
 */
#include "shell/file_stops.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "persistence/status.h"
#include "platform/cp437.h"
#include "platform/end_signals.h"
#include "testing/program_end.h"
#include "testing/recording_console.h"

namespace shell {
namespace {

using persistence::Status;
using Kind = persistence::Status::Kind;
using platform::Cp;

// Every stop of a failed file operation: its lines, word for word, and its exit code. The names
// are shown as the console shows them (a UTF-8 name in CP437).
TEST(FileStops, EachFailureStopsWithItsTextAndExitCode) {
  // One row: status goes in, lines and exit must come out, and what labels a failed check.
  struct Case {
    const char* what;
    Status status;
    // Expected text in CP437, split where the console breaks its lines. The stops that protect the
    // data begin with the bell, the run-time errors do not.
    std::vector<std::string> lines;
    int exit;
  };
  // The reason text has two sources. With an errno value it follows that value: ENOSPC beside code
  // 101 gives "kein Platz auf dem Datenträger". Without one it follows the code, as for 162. The
  // settings lock rows spell out 5 seconds, while the stop takes the number from
  // kSettingsLockWaitSeconds, so a new wait time has to be entered here too. The EINTR row expects
  // the same text as the row without an errno value, because no ending signal has been noted.
  const Case kCases[] = {
      {"read-only",
       Status::Failure(Kind::kReadOnly, "/d/KUNDEN.KMT"),
       {"\a/d/KUNDEN.KMT ist Read-only. Das Objekt hat keine",
        "Zuggriffsberechtigung und quittiert !"},
       1},
      {"leftover copy",
       Status::Failure(Kind::kLeftoverCopy, "/d/KUNDEN.KDB", "/d/KUNDEN.$DB"),
       {Cp("\aTemporärdatei /d/KUNDEN.$DB existiert bereits !"),
        Cp("möglicherweise ist die Datei /d/KUNDEN.KDB beschädigt."),
        Cp("Bitte prüfen sie dies und löschen ggf. die Temporärdatei !"),
        "----- stelle Arbeit ohne Sicherung aktueller Daten ein -----"},
       1},
      {"safety copy failed",
       Status::Failure(Kind::kSafetyCopyFailed, "/d/Müller.KDB", "/d/Müller.$DB"),
       {Cp("\aTemporärdatei /d/Müller.$DB zur Datei /d/Müller.KDB"),
        "konnte nicht erfolgreich angelegt werden.",
        "Zum Schutz Ihrer Daten wird das Programm die Datei nicht",
        Cp("verändern und seine Arbeit einstellen !"),
        Cp("Sollte die Datei /d/Müller.$DB existieren, löschen Sie diese"),
        Cp("bitte nach Prüfung der Datenbank")},
       1},
      {"save not complete",
       Status::Failure(Kind::kSaveNotComplete, "/d/KUNDEN.KDB", "/d/KUNDEN.$DB"),
       {"\aDie Sicherung der Datei /d/KUNDEN.KDB verlief nicht",
        Cp("erfolgreich ! Bitte prüfen Sie die Daten und ersetzen diese"),
        "ggf. durch die der Sicherheitskopie /d/KUNDEN.$DB.",
        Cp("Die Temporärdatei muß anschließend gelöscht werden !")},
       1},
      {"not a regular file",
       Status::Failure(Kind::kNotRegularFile, "/d/KUNDEN.KDB", {}, EISDIR),
       {Cp("\a/d/KUNDEN.KDB ist keine gewöhnliche Datei (sondern ein Verzeichnis, ein"),
        Cp("Gerät, eine benannte Pipe oder ein Verweis darauf). Das Programm liest und"),
        "schreibt sie nicht. Bitte entfernen Sie sie oder ersetzen Sie sie durch die richtige "
        "Datei !",
        "----- stelle Arbeit ohne Zugriff auf die Datei ein -----"},
       1},
      {"directory not writable",
       Status::Failure(Kind::kDirectoryNotWritable, "/d", {}, EROFS),
       {Cp("\aIn das Verzeichnis /d kann Fristwarte nicht schreiben: Datenträger ist "
           "schreibgeschützt."),
        Cp("Dort legt es seine Einstellungen, die Kundendateien und deren Sicherungen an."),
        Cp("Bitte geben Sie sich dort Schreibrecht, oder kopieren Sie das Programm mit"),
        Cp("seinen Dateien in ein Verzeichnis, in dem Sie schreiben dürfen, und starten"),
        "Sie es dort."},
       1},
      {"database busy",
       Status::Failure(Kind::kDatabaseBusy, "/d/KUNDEN.KDB"),
       {"\aDie Datenbank /d/KUNDEN.KDB wird bereits von einem anderen",
        Cp("Fristwarte-Programm bearbeitet. Bitte beenden Sie dieses zuerst !"),
        "----- stelle Arbeit ohne Zugriff auf die Datenbank ein -----"},
       1},
      {"lock failed",
       Status::Failure(Kind::kLockFailed, "/d/KUNDEN.KDB", "/d/KUNDEN.LCK", EACCES),
       {"\aDie Sperrdatei /d/KUNDEN.LCK kann nicht angelegt werden: Zugriff verweigert",
        Cp("Ohne sie wäre die Datenbank vor einem zweiten Programm nicht sicher."),
        "----- stelle Arbeit ohne Zugriff auf die Datenbank ein -----"},
       1},
      {"run-time error from the errno value",
       Status::IoError(101, "Safety", "/d/KUNDEN.KDB", ENOSPC),
       {Cp("Runtime error 101 at Safety /d/KUNDEN.KDB: kein Platz auf dem Datenträger")},
       101},
      {"run-time error from the code",
       Status::IoError(162, "FCalcSize", "/d/KUNDEN.KDB"),
       {Cp("Runtime error 162 at FCalcSize /d/KUNDEN.KDB: Ein-/Ausgabefehler des Datenträgers")},
       162},
      {"run-time error of the settings file",
       Status::IoError(5, "Setup.LoadAll", "/p/FW.INI", EACCES),
       {"Runtime error 5 at Setup.LoadAll /p/FW.INI: Zugriff verweigert"},
       5},
      {"settings lock held",
       Status::Failure(Kind::kSettingsLockHeld, "/p/FW.INI", "/p/FW.INI.LCK"),
       {"\aDie Sperre /p/FW.INI.LCK der Einstellungsdatei",
        "wird seit 5 Sekunden von einem anderen Programm gehalten. Bitte beenden",
        "Sie es (fuser nennt es) und starten Sie Fristwarte erneut.",
        "----- stelle Arbeit ohne Zugriff auf die Einstellungen ein -----"},
       1},
      {"settings lock interrupted by no ending signal",
       Status::Failure(Kind::kSettingsLockHeld, "/p/FW.INI", "/p/FW.INI.LCK", EINTR),
       {"\aDie Sperre /p/FW.INI.LCK der Einstellungsdatei",
        "wird seit 5 Sekunden von einem anderen Programm gehalten. Bitte beenden",
        "Sie es (fuser nennt es) und starten Sie Fristwarte erneut.",
        "----- stelle Arbeit ohne Zugriff auf die Einstellungen ein -----"},
       1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new console and catcher for every row, so that the lines of one stop cannot count for the
    // next.
    fwtest::RecordingConsole console;
    fwtest::ProgramEndCatcher end;
    // Run gives the exit code, or nullopt when the call comes back normally, so a failure that
    // lets the program go on fails here.
    EXPECT_EQ(end.Run([&] { EndIfFailed(c.status, console, end); }), c.exit);
    EXPECT_EQ(console.Lines(), c.lines);
    // The function is also asked directly, without ending anything: an I/O error yields its own
    // code, such as 101, and the other kinds yield 1.
    EXPECT_EQ(FileStopExitCode(c.status), c.exit);
  }
}

// An ending signal that came while the settings lock was waited for ends the program by it,
// without the lock's text; the same status without the signal noted is the lock's stop.
TEST(FileStops, ASignalDuringTheSettingsLockWaitEndsByTheSignal) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    fwtest::RecordingConsole console;
    fwtest::ProgramEndCatcher end;
    // Noting the signal by hand takes the place of a real delivery. It has to happen before Run,
    // because StopForFile looks for a noted signal as soon as it sees the held lock with EINTR.
    platform::NoteEndSignal(signal);
    const std::optional<int> exit = end.Run([&] {
      StopForFile(Status::Failure(Kind::kSettingsLockHeld, "/p/FW.INI", "/p/FW.INI.LCK", EINTR),
                  console, end);
    });
    // The note outlasts the catcher. Left in place, it would end a later EINTR case by the signal
    // instead of with the lock's text.
    platform::ClearEndSignal();
    // The shell's convention for death by a signal: SIGTERM is 15 and gives 143, SIGINT is 2 and
    // gives 130. The lock's own stop would give 1.
    EXPECT_EQ(exit, 128 + signal);
    // An empty console shows that the signal is looked at before the first line of the lock's text
    // is written.
    EXPECT_EQ(console.text(), "");
  }
}

// A failed step of the helpers' start-up stops with its run-time error; the directory is shown
// as the start-up gave it.
TEST(FileStops, AFailedStartUpStepStopsWithItsRunTimeError) {
  struct Case {
    divers::DirFailure failure;
    std::string line;
  };
  // An empty directory leaves no gap in the line: "at GetDir:" follows directly. Code 3 without an
  // errno value reads "Pfad nicht gefunden", but with ENOTDIR the errno value decides the wording.
  // The last directory is handed over in CP437 already, so converting it a second time would spoil
  // the "ü" and fail the row.
  const Case kCases[] = {
      {{3, "GetDir", "", 0}, "Runtime error 3 at GetDir: Pfad nicht gefunden"},
      {{5, "ChDir", "/home/u", 0}, "Runtime error 5 at ChDir /home/u: Zugriff verweigert"},
      {{3, "MkDir", Cp("/home/Jürgen/.local/share/fristwarte/"), ENOTDIR},
       Cp("Runtime error 3 at MkDir /home/Jürgen/.local/share/fristwarte/: ein Teil des Pfades "
          "ist kein Verzeichnis")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.failure.operation);
    fwtest::RecordingConsole console;
    fwtest::ProgramEndCatcher end;
    // The exit code is the failure's own code, 3 or 5 here, and not the 1 of the stops that
    // protect the data.
    EXPECT_EQ(end.Run([&] { EndIfFailed(c.failure, console, end); }), c.failure.code);
    EXPECT_EQ(console.Lines(), std::vector<std::string>{c.line});
  }
  fwtest::RecordingConsole console;
  fwtest::ProgramEndCatcher end;
  // A default DirFailure stands for a start-up without a failed step: the call returns, so Run
  // reports no exit code.
  EXPECT_EQ(end.Run([&] { EndIfFailed(divers::DirFailure{}, console, end); }), std::nullopt);
  EXPECT_EQ(console.text(), "");
}

// The decision rests on failed() and not on whether a file is named: the status given back carries
// a file name and still neither prints nor ends anything.
TEST(FileStops, AStatusThatIsOkOrGivenBackGoesOn) {
  for (const Status& status : {Status::Ok(), Status::GivenBack("/d/KUNDEN.KDB")}) {
    fwtest::RecordingConsole console;
    fwtest::ProgramEndCatcher end;
    EXPECT_EQ(end.Run([&] { EndIfFailed(status, console, end); }), std::nullopt);
    EXPECT_EQ(console.text(), "");
  }
}

}  // namespace
}  // namespace shell
