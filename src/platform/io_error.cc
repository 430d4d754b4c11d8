/*
 * Maps host errno values to the program's error codes, and both kinds of number to German text.
 * Several errno values collapse into one code, so words made from errno can be more exact: EISDIR
 * reads "ist ein Verzeichnis" directly, but "Zugriff verweigert" by way of code 5. The three
 * switches share no table, so a new errno value needs a case in both IoErrorCode and
 * IoErrorReason, or it falls to their defaults. Texts with umlauts pass through Cp; the plain
 * ASCII ones are returned as they stand.
 */
#include "platform/io_error.h"

#include <cerrno>
#include <string>

#include "platform/cp437.h"
#include "platform/file_system.h"

namespace platform {
namespace {

std::string Numbered(const char* text, int number) {
  std::string line(text);
  line.append(std::to_string(number));
  return line;
}

}  // namespace

int IoErrorCode(int errno_value) {
  switch (errno_value) {
    case 0:
      return 0;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    // This constant shares the switch with the errno values, so its number must differ from each
    // of them, or the duplicate label does not compile.
    case kNotRegularFile:
    case ETXTBSY:
    case EBUSY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case ENOMEM:
      return 8;  // insufficient memory
    case EEXIST:
      return 80;  // file exists
    case EXDEV:
      return 17;  // not the same device
    case ESPIPE:
    case EINVAL:
      return kSeekError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kShortWrite;
    // A real EIO and an unknown errno give the same code; only IoErrorReason still tells them
    // apart, by printing the unknown number.
    case EIO:
    default:
      return kHardwareFailure;
  }
}

std::string IoErrorReason(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return "Datei nicht gefunden";
    case ENOTDIR:
      return "ein Teil des Pfades ist kein Verzeichnis";
    case ENAMETOOLONG:
      return "Name zu lang";
    case ELOOP:
      return "zu viele symbolische Verweise";
    case EMFILE:
    case ENFILE:
      return "zu viele offene Dateien";
    case EACCES:
    case EPERM:
      return "Zugriff verweigert";
    case EROFS:
      return Cp("Datenträger ist schreibgeschützt");
    case EISDIR:
      return "ist ein Verzeichnis";
    case kNotRegularFile:
      return Cp("ist keine gewöhnliche Datei");
    case ETXTBSY:
    case EBUSY:
      return "Datei ist in Benutzung";
    case EBADF:
      return Cp("ungültiges Dateihandle");
    case ENOMEM:
      return "Speichermangel";
    case EEXIST:
      return "Datei existiert bereits";
    case EXDEV:
      return Cp("nicht auf demselben Datenträger");
    case ESPIPE:
      return "Datei erlaubt kein Positionieren";
    case EINVAL:
      return Cp("ungültige Position oder Anforderung");
    case ENOSPC:
      return Cp("kein Platz auf dem Datenträger");
    case EDQUOT:
      return Cp("Speicherkontingent auf dem Datenträger erschöpft");
    case EFBIG:
      return Cp("Datei zu groß");
    case EIO:
      return Cp("Ein-/Ausgabefehler des Datenträgers");
    default:
      // Zero has no case of its own here and would read "Systemfehler 0".
      return Numbered("Systemfehler ", errno_value);
  }
}

std::string IoCodeReason(int code) {
  switch (code) {
    case kFileNotFound:
      return "Datei nicht gefunden";
    case kPathNotFound:
      return "Pfad nicht gefunden";
    case kTooManyOpenFiles:
      return "zu viele offene Dateien";
    case kAccessDenied:
      return "Zugriff verweigert";
    case kInvalidHandle:
      return Cp("ungültiges Dateihandle");
    // 8, 17 and 80 have no named constant, so these literals must stay equal to the ones
    // IoErrorCode returns.
    case 8:
      return "Speichermangel";
    case 17:
      return Cp("nicht auf demselben Datenträger");
    case kSeekError:
      return "Positionierfehler";
    case 80:
      return "Datei existiert bereits";
    // IoErrorCode returns neither this code nor kFileNotOpen.
    case kShortRead:
      return Cp("Datei kürzer als erwartet");
    case kShortWrite:
      return Cp("kein Platz auf dem Datenträger");
    case kFileNotOpen:
      return Cp("Datei nicht geöffnet");
    case kHardwareFailure:
      return Cp("Ein-/Ausgabefehler des Datenträgers");
    default:
      return Numbered("Fehler ", code);
  }
}

}  // namespace platform
