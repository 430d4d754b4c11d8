// Where the program lives and where its files go: the program's directory, name and path, the
// directory it was started in, the directory for temporary files, the directory of its settings
// and databases (beside the program, or the user's data directory when the program lies where
// the user cannot write), and the names of the settings file, the help file and the customer
// files built from them. These are host paths (bytes as the file system takes them, any length;
// directories end in "/"); names are never upper-cased.
#ifndef FRISTWARTE_DIVERS_PROGRAM_FILES_H_
#define FRISTWARTE_DIVERS_PROGRAM_FILES_H_

#include <string>
#include <string_view>
#include <vector>

#include "divers/counted_string.h"
#include "divers/dir_failure.h"
#include "platform/file_system.h"
#include "platform/host_env.h"

namespace divers {

// Found by the helpers' start-up and kept in the program state; a test fills its own.
struct ProgramFiles {
  std::string program_dir;   // directory of the program file, ending in "/"
  std::string program_name;  // the program file's name, as it was started ("fristwarte")
  std::string start_dir;     // the current directory at start-up, ending in "/"
  std::string temp_dir;      // directory for temporary files, ending in "/"
  std::string data_dir;      // directory of the settings and the databases, ending in "/"

  std::string ProgramPath() const { return program_dir + program_name; }

  // The full name of one of the program's files. A name with an extension: the directory is
  // temp_dir when the extension begins with "$", otherwise data_dir ("KUNDEN", "KDB" gives
  // /opt/fw/KUNDEN.KDB). An empty name stands for the program's own file: its extension, when
  // its name has one, is replaced, otherwise "." and the extension are appended ("", "INI" gives
  // /opt/fw/fristwarte.INI). Name and extension are CP437 program texts and enter the path as
  // UTF-8. No length limit.
  std::string BuildFileName(std::string_view name, std::string_view extension) const;
};

// The name of the data directory's folder below the user's data home.
inline constexpr std::string_view kDataFolder = "fristwarte";

// Finds the program's directory and name from the name it was started by (argv[0]): a name
// without "/" is looked up in PATH like a shell does (first executable file found; the current
// directory when none is found), a relative path is taken against the current directory, and
// "." and ".." are resolved by the text of the path. Symbolic links are not followed, so a link
// to the program in another directory makes that directory the program's directory. An empty
// name falls back to the file the system loaded. The host's side comes from env.
// REQUIRES: the current directory can be read (the helpers' start-up checks it).
void FindProgramPaths(platform::HostEnv& env, std::string_view invocation, ProgramFiles* files);

// The extensions of a database's files, the customer file first.
inline constexpr std::string_view kDatabaseExtensions[] = {"KDB", "KMT", "KET", "KHT"};

// Sets data_dir: the program's directory when it holds the program's data (the settings file,
// or a file of one of the databases database_names, CP437 names: the default one and the one
// the command line names) or when this process may write there, so that a program in a
// directory of the user's, or reached through a link in one, keeps its files beside itself, and
// data beside a program is never passed over for an empty database elsewhere (a directory or a
// medium that cannot be written then stops the start with a message that names it). Otherwise
// (an installed program in /usr/local/bin, say) the folder kDataFolder in $XDG_DATA_HOME, or in
// ~/.local/share when that is unset, empty or not absolute; the missing directories of that
// path are created (mode 0700). When neither XDG_DATA_HOME nor HOME names an absolute directory
// there is no other place: data_dir is the program's directory, where the files then fail as
// they would without this choice. A directory that cannot be created fails with the run-time
// error of the failed creation ("MkDir").
// REQUIRES: FindProgramPaths has run.
DirFailure FindDataDir(platform::FileSystem& fs, platform::HostEnv& env,
                       const std::vector<std::string>& database_names, ProgramFiles* files);

// The help file's directory of an installed program relative to the program's directory
// ("../share/fristwarte/"), as the build installs them.
std::string_view InstalledHelpDir();

// The help file: the program's path with the extension "HLP" when that file exists (a build
// tree, a copy, a link with the help file linked beside it); otherwise the same name in the
// installed help directory (InstalledHelpDir) beside the program's directory; otherwise both
// places of the file the system loaded, links resolved (a link to an installed program). When
// none exists, the first name, which the help's message then shows.
std::string FindHelpFile(platform::FileSystem& fs, platform::HostEnv& env,
                         const ProgramFiles& files);

// Sets start_dir to the current directory and temp_dir to the directory named by the environment
// variable "TEMP" when it can be entered, else to the data directory. Returns to the start
// directory afterwards; when that fails it fails with the run-time error of the failed directory
// change ("ChDir"), both directories left unset. REQUIRES: FindDataDir has run.
DirFailure FindTempDir(platform::HostEnv& env, ProgramFiles* files);

// A host path or argument as a program text: UTF-8 becomes CP437, a character the code page lacks
// becomes "_". Longer texts are cut at 255.
Text HostToText(std::string_view host);
// A program text as a host path piece: CP437 becomes UTF-8.
std::string TextToHost(std::string_view cp437);

}  // namespace divers

#endif  // FRISTWARTE_DIVERS_PROGRAM_FILES_H_
