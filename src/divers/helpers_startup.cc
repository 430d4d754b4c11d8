#include "divers/helpers_startup.h"

#include <string>
#include <vector>

#include "divers/database_name.h"
#include "divers/params.h"
#include "divers/program_files.h"
#include "divers/text_helpers.h"
#include "platform/file_system.h"
#include "platform/host_env.h"

namespace divers {

DirFailure StartHelpers(platform::FileSystem& fs, platform::HostEnv& env, int argc,
                        const char* const* argv, CommandLine* command_line, ProgramFiles* files) {
  std::vector<std::string> parameters;
  for (int i = 1; i < argc; ++i) parameters.push_back(HostToText(argv[i]).str());
  *command_line = CommandLine(std::move(parameters));

  std::string current;
  if (!env.CurrentDir(&current)) return {3, "GetDir", "", 0};
  FindProgramPaths(env, argc > 0 && argv[0] != nullptr ? argv[0] : "", files);
  // A database named on the command line lying beside the program keeps the data there, as the
  // default one does.
  // So does one whose name differs in letter case only, which the command line then finds.
  std::vector<std::string> databases = {DefaultDatabaseName(*files).str()};
  Text named;
  if (command_line->ParamValue("F", &named, ValueForm::kAsTyped) && !named.empty()) {
    ProgramFiles beside = *files;
    beside.data_dir = files->program_dir;
    Text spelled;
    std::vector<std::string> spellings;
    SpellingInDataDir(fs, beside, named, &spelled, &spellings);
    databases.push_back(spelled.str());
    databases.insert(databases.end(), spellings.begin(), spellings.end());
  }
  const DirFailure made = FindDataDir(fs, env, databases, files);
  if (made.failed()) return made;
  return FindTempDir(env, files);
}

Text UnitBannerLine(std::string_view unit_name, std::string_view version, std::string_view rest) {
  std::string line(PadRight(std::string("Unit ").append(unit_name), 32).view());
  line.append(version);
  line.append(rest);
  return Text(line);
}

}  // namespace divers
