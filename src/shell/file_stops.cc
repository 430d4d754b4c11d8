#include "shell/file_stops.h"

#include <cerrno>
#include <string>
#include <vector>

#include "persistence/file_access.h"
#include "persistence/settings_file.h"
#include "platform/cp437.h"
#include "platform/end_signals.h"
#include "platform/io_error.h"

namespace shell {
namespace {

using persistence::DisplayName;
using Kind = persistence::Status::Kind;

// Alarming first lines start with the bell.
std::string Bell(const std::string& cp437) { return "\a" + cp437; }

// The lines of the stops whose wording is this unit's own.
std::vector<std::string> FileStopLines(const persistence::Status& status) {
  const std::string file = DisplayName(status.file());
  const std::string other = DisplayName(status.other_file());
  switch (status.kind()) {
    case Kind::kOk:
    case Kind::kGivenBack:
      return {};
    case Kind::kReadOnly:
      return {Bell(file + " ist Read-only. Das Objekt hat keine"),
              "Zuggriffsberechtigung und quittiert !"};
    case Kind::kLeftoverCopy:
      return {Bell(platform::Cp("Temporärdatei ") + other + " existiert bereits !"),
              platform::Cp("möglicherweise ist die Datei ") + file + platform::Cp(" beschädigt."),
              platform::Cp("Bitte prüfen sie dies und löschen ggf. die Temporärdatei !"),
              "----- stelle Arbeit ohne Sicherung aktueller Daten ein -----"};
    case Kind::kSafetyCopyFailed:
      return {Bell(platform::Cp("Temporärdatei ") + other + " zur Datei " + file),
              "konnte nicht erfolgreich angelegt werden.",
              "Zum Schutz Ihrer Daten wird das Programm die Datei nicht",
              platform::Cp("verändern und seine Arbeit einstellen !"),
              "Sollte die Datei " + other + platform::Cp(" existieren, löschen Sie diese"),
              platform::Cp("bitte nach Prüfung der Datenbank")};
    case Kind::kSaveNotComplete:
      return {Bell("Die Sicherung der Datei " + file + " verlief nicht"),
              platform::Cp("erfolgreich ! Bitte prüfen Sie die Daten und ersetzen diese"),
              "ggf. durch die der Sicherheitskopie " + other + ".",
              platform::Cp("Die Temporärdatei muß anschließend gelöscht werden !")};
    case Kind::kDirectoryNotWritable:
      return {Bell("In das Verzeichnis " + file + " kann Fristwarte nicht schreiben: " +
                   platform::IoErrorReason(status.host_error()) + "."),
              platform::Cp(
                  "Dort legt es seine Einstellungen, die Kundendateien und deren Sicherungen an."),
              platform::Cp(
                  "Bitte geben Sie sich dort Schreibrecht, oder kopieren Sie das Programm mit"),
              platform::Cp(
                  "seinen Dateien in ein Verzeichnis, in dem Sie schreiben dürfen, und starten"),
              "Sie es dort."};
    case Kind::kDatabaseBusy:
      return {Bell("Die Datenbank " + file + " wird bereits von einem anderen"),
              platform::Cp(
                  "Fristwarte-Programm bearbeitet. Bitte beenden Sie dieses zuerst !"),
              "----- stelle Arbeit ohne Zugriff auf die Datenbank ein -----"};
    case Kind::kLockFailed:
      return {Bell("Die Sperrdatei " + other + " kann nicht angelegt werden: " +
                   platform::IoErrorReason(status.host_error())),
              platform::Cp(
                  "Ohne sie wäre die Datenbank vor einem zweiten Programm nicht sicher."),
              "----- stelle Arbeit ohne Zugriff auf die Datenbank ein -----"};
    case Kind::kNotRegularFile:
      // Nothing has been read from it or written to it.
      return {Bell(file + platform::Cp(
                              " ist keine gewöhnliche Datei (sondern ein Verzeichnis, ein")),
              platform::Cp(
                  "Gerät, eine benannte Pipe oder ein Verweis darauf). Das Programm liest und"),
              "schreibt sie nicht. Bitte entfernen Sie sie oder ersetzen Sie sie durch die "
              "richtige Datei !",
              "----- stelle Arbeit ohne Zugriff auf die Datei ein -----"};
    case Kind::kSettingsLockHeld:
      // Nothing has been changed: the settings file is as it was.
      return {Bell("Die Sperre " + other + " der Einstellungsdatei"),
              "wird seit " + std::to_string(persistence::kSettingsLockWaitSeconds) +
                  platform::Cp(" Sekunden von einem anderen Programm gehalten. Bitte beenden"),
              "Sie es (fuser nennt es) und starten Sie Fristwarte erneut.",
              "----- stelle Arbeit ohne Zugriff auf die Einstellungen ein -----"};
    case Kind::kIoError:
      // The run-time error has one wording for every part of the program (StopForFile).
      break;
  }
  return {};
}

}  // namespace

int FileStopExitCode(const persistence::Status& status) {
  return status.kind() == Kind::kIoError ? status.code() : 1;
}

void StopForFile(const persistence::Status& status, platform::Console& console,
                 platform::ProgramEnd& end) {
  if (status.kind() == Kind::kIoError) {
    // The run-time error has one wording for every part of the program.
    platform::RuntimeErrorStop(end, console, status.code(), status.operation(),
                               DisplayName(status.file()), status.host_error());
  }
  // An ending signal that came while the settings lock was waited for ends the program by that
  // signal, as at any other safe point; the lock's stop is for a signal that is not one of them.
  if (status.kind() == Kind::kSettingsLockHeld && status.host_error() == EINTR) {
    platform::EndIfSignalled(end);
  }
  for (const std::string& line : FileStopLines(status)) console.WriteLine(line);
  end.End(FileStopExitCode(status));
}

void EndIfFailed(const persistence::Status& status, platform::Console& console,
                 platform::ProgramEnd& end) {
  if (status.failed()) StopForFile(status, console, end);
}

void EndIfFailed(const divers::DirFailure& failure, platform::Console& console,
                 platform::ProgramEnd& end) {
  // The directory is a program text already: it is shown as it is.
  if (failure.failed()) {
    platform::RuntimeErrorStop(end, console, failure.code, failure.operation, failure.directory,
                               failure.host_error);
  }
}

}  // namespace shell
