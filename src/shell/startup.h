// The program's main sequence: the units start in order, the settings are loaded, the command
// line read, the customer database opened, the check decided and run, and the report printed on
// the console; then the full-screen phase runs (when it is plugged in and there is a terminal),
// and the program ends through its shutdown handler. Also the console lines of that sequence.
#ifndef FRISTWARTE_SHELL_STARTUP_H_
#define FRISTWARTE_SHELL_STARTUP_H_

#include <functional>
#include <string>
#include <vector>

#include "customers/appointment_check.h"
#include "persistence/settings_file.h"
#include "platform/host.h"
#include "shell/program_state.h"

namespace shell {

// Runs the program on the host from its first step to its end; never returns. Exit code 0
// after a normal end; the stops of the file layer and signals end it with their own codes. The
// full-screen phase runs when standard input and output are a terminal and the host has a
// terminal to take.
[[noreturn]] void RunProgram(const platform::Host& host, int argc, const char* const* argv);

// The first steps of the sequence, which the exchange of customers shares: the units start on the
// arguments (the program's name first), the settings are loaded, the command line is evaluated
// and the database opened (its due lists left unread), with the shutdown handler from then on.
// Ends the program as those steps do (a database held by another program, the file layer's
// stops, signals). before_open, when given, runs once the database's name is known and before
// its files are opened (or made); it may end the program.
void StartUpToDatabase(const platform::Host& host, const std::vector<std::string>& args,
                       ProgramState& state,
                       const std::function<void(ProgramState&)>& before_open = {});

// Steps of the sequence, for tests and for the application (after the DOS shell it repeats the
// check decision).
// Registers the six settings blocks in their order and loads them.
void RegisterAndLoadSettings(ProgramState& state);
// A stored database name that cannot name files (see divers::DatabaseNameFault), or whose files
// would be named like the settings file or its lock, becomes the
// default name, is saved in its place and is reported in one console line: an edited or damaged
// settings file must not keep the program from its database.
void ReplaceUnusableDatabaseName(ProgramState& state, platform::Console& console);
// Sets the check's embedded mode from "CHECK" and the run's database name from "F" (1 to 8
// characters, as typed). Where the data directory on fs holds no database of that exact name
// but one whose name differs in letter case only, that one is used. A longer value, one that
// cannot name files, one whose files would be named like the settings file or its lock, and
// one that several databases match in another letter case are ignored with one line on standard
// error (errors); an empty one in silence.
void EvaluateCommandLine(ProgramState& state, platform::FileSystem& fs,
                         platform::TerminalProbe& errors);
// An empty database name becomes the program's file name up to its first "." and is saved.
void DeriveDatabaseName(ProgramState& state, platform::Console& console);
// The program's exit handler: closes the state's database (saving modified collections; a failed
// save ends the program with its stop on console) and the settings file.
void ShutdownHandler(ProgramState& state, platform::Console& console, platform::ProgramEnd& end);

// Console texts.
std::string BannerLine();
std::string RecordSizeLine();
// The report: four lines when anything is due, one otherwise.
std::vector<std::string> ReportLines(int32_t dunning, int32_t reminders, int32_t notices);
// The line on standard error of a start without a terminal.
std::string NoTerminalLine();

}  // namespace shell

#endif  // FRISTWARTE_SHELL_STARTUP_H_
