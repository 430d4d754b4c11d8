// The options of a Linux command that stand beside the program's "/" parameters: "--help" ("-h"),
// "--version" ("-V"), and the exchange of customers ("--export-csv", "--import-csv", "--export-ics",
// "--export-xlsx", each with a file name, also written "--export-csv=DATEI"), and the publishing
// of the appointments to a calendar server ("--sync-caldav" with its address). The start-up reads
// them before anything is printed and hands the rest of the command line on to the parameters.
#ifndef FRISTWARTE_SHELL_LONG_OPTIONS_H_
#define FRISTWARTE_SHELL_LONG_OPTIONS_H_

#include <string>
#include <vector>

namespace shell {

enum class LongAction {
  kNone,  // no option: the program starts as always
  kHelp,
  kVersion,
  kExportCsv,
  kImportCsv,
  kExportIcs,
  kExportXlsx,
  kSyncCaldav,  // file holds the calendar's address
  kWrong,  // an unknown option, a missing file name or a second action; see error
};

struct LongOptions {
  LongAction action = LongAction::kNone;
  // The file name of an exchange action, as given ("-" for standard output or input).
  std::string file;
  // For kWrong: the one German line (CP437) for standard error.
  std::string error;
  // The arguments without the options and their file names, the program's name first.
  std::vector<std::string> rest;
};

// Reads argv[0] to argv[argc - 1]. Every argument that begins with "-" is an option ("-h" and
// "-V" stand for "--help" and "--version", another single dash is unknown); the others, the "/"
// parameters among them, go to rest unchanged and in order.
LongOptions ReadLongOptions(int argc, const char* const* argv);

// The lines of "--help" (CP437), the last two on where the program keeps its files.
std::vector<std::string> HelpLines();
// The line of "--version".
std::string VersionLine();

// The exit code of a wrong option.
inline constexpr int kUsageExit = 2;

}  // namespace shell

#endif  // FRISTWARTE_SHELL_LONG_OPTIONS_H_
