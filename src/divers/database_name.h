// Which names can name a customer database: the name becomes the base of the database's file
// names in the data directory, so it must be one file name there and nothing else. The
// name dialog, the command line and the start-up judge names by it.
#ifndef FRISTWARTE_DIVERS_DATABASE_NAME_H_
#define FRISTWARTE_DIVERS_DATABASE_NAME_H_

#include <string>
#include <string_view>
#include <vector>

#include "divers/counted_string.h"
#include "divers/program_files.h"
#include "platform/file_system.h"

namespace divers {

// The length of a name given on the command line or typed into the name dialog: a DOS file
// name without extension. Stored names may be longer.
inline constexpr int kDatabaseNameLength = 8;

// Why a name cannot be a database name; kNone when it can.
enum class NameFault {
  kNone,
  kEmpty,
  kSlash,    // holds "/", which would make it a path into another directory
  kControl,  // holds a control character (codes 0 to 31 and 127), NUL among them
  kDots,     // is "." or "..", the names of directories
  kTooLong,  // its files' names would be longer than a file name may be (255 bytes)
};

// Judges a CP437 name. Everything else is a file name on the host: blanks, backslashes, dots
// inside a name and characters above 127 (which enter the file name as UTF-8).
NameFault DatabaseNameFault(std::string_view name);

// The name as a console line may show it: a control character becomes "?", so that a name
// from a damaged settings file or the command line cannot act on the terminal.
std::string ShownName(std::string_view name);

// The reason in German (CP437), to follow a colon: «"/" trennt Verzeichnisse».
std::string NameFaultText(NameFault fault);

// Whether the files of the database name would have the names of the settings file or of its
// lock in the data directory (a program "FW" and the name "FW.INI": the lock FW.INI.LCK), where a
// program would wait for its own lock or overwrite its settings.
bool CollidesWithSettings(const ProgramFiles& files, std::string_view name);
// The reason, as NameFaultText gives it.
std::string SettingsCollisionText();

// The database a name denotes in the data directory, found by its customer file (NAME.KDB). A
// name whose customer file exists, or that no customer file matches in another letter case, is
// taken as it is (a new database). One customer file whose name differs in letter case only
// ("kunden" beside KUNDEN.KDB, made by a program that took names in capitals) gives its name.
// When several differ in case only and none is exact, nothing is taken: false, with their names
// (CP437, sorted) in *spellings for the message. A directory that cannot be read matches
// nothing.
bool SpellingInDataDir(platform::FileSystem& fs, const ProgramFiles& files, const Text& name,
                       Text* spelled, std::vector<std::string>* spellings);

// The names of the databases in the data directory, one for each customer file (NAME.KDB) whose
// name comes back as the same file name (CP437, sorted). A directory that cannot be read holds
// none.
std::vector<std::string> DatabasesInDataDir(platform::FileSystem& fs, const ProgramFiles& files);

// The database name the program uses when none is given: its file name up to its first ".".
Text DefaultDatabaseName(const ProgramFiles& files);

}  // namespace divers

#endif  // FRISTWARTE_DIVERS_DATABASE_NAME_H_
