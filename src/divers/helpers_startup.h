// The helpers' start-up, the first thing the program does with its command line: it takes over
// the parameters, sets the information switch and finds the program's file names and its
// temporary directory. Also the banner line that each unit writes in information mode.
#ifndef FRISTWARTE_DIVERS_HELPERS_STARTUP_H_
#define FRISTWARTE_DIVERS_HELPERS_STARTUP_H_

#include <string_view>

#include "divers/counted_string.h"
#include "divers/dir_failure.h"
#include "divers/params.h"
#include "divers/program_files.h"
#include "platform/file_system.h"
#include "platform/host_env.h"

namespace divers {

// Takes argv[1..argc-1] as the program's parameters (UTF-8 turned into CP437) into command_line,
// then runs FindProgramPaths with argv[0], FindDataDir (with the default database and the one
// "F" names) and FindTempDir into files. Fails with run-time error 3 ("GetDir") when the
// current directory cannot be read, with the error of the failed creation when the data
// directory cannot be made, and with the error of the failed change when the return from the
// temporary directory fails; the steps after the failed one are not done. The host's side comes
// from fs and env.
DirFailure StartHelpers(platform::FileSystem& fs, platform::HostEnv& env, int argc,
                        const char* const* argv, CommandLine* command_line, ProgramFiles* files);

// A unit's banner line: "Unit <name>" padded with blanks to 32 characters, the version text
// ("Ver. 1.16"), then `rest`. CP437 in and out.
Text UnitBannerLine(std::string_view unit_name, std::string_view version, std::string_view rest);

}  // namespace divers

#endif  // FRISTWARTE_DIVERS_HELPERS_STARTUP_H_
