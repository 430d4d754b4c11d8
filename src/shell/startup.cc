/*
 * Takes the program from its command line to its end: units, settings file, database name,
 * database, appointment check with its report, full-screen phase. The steps share one
 * ProgramState, and each uses what earlier ones left there: the settings file's name comes from
 * the file names the units found, the database's name from the loaded settings. Results of file
 * operations go through EndIfFailed, so a step can count on the one before it. EndIfSignalled is
 * called between the larger steps, where ending leaves no step half done.
 */
#include "shell/startup.h"

#include <cstdio>

#include "customers/appointment_check.h"
#include "customers/customer_files.h"
#include "customers/customer_record.h"
#include "dates/today.h"
#include "divers/clock.h"
#include "divers/database_name.h"
#include "divers/params.h"
#include "divers/program_files.h"
#include "divers/text_helpers.h"
#include "persistence/file_access.h"
#include "persistence/heap_reserve.h"
#include "persistence/unit_banners.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/end_signals.h"
#include "platform/process.h"
#include "shell/exchange_commands.h"
#include "shell/file_stops.h"
#include "shell/long_options.h"
#include "shell/main_application.h"
#include "shell/program_state.h"
#include "shell/settings_blocks.h"
#include "shell/utility_unit.h"

namespace shell {
namespace {

constexpr const char* kSettingsHeader = "Fristwarte INI-File";
constexpr int kInfoPauseMs = 1000;

}  // namespace

// The registered address is also the key for a later Save, so the blocks must stay where they are
// in the state. All six are registered before LoadAll, because their order and sizes fix where
// each one lies in the file.
void RegisterAndLoadSettings(ProgramState& state) {
  SettingsBlocks& s = state.settings;
  persistence::SettingsFile& file = state.settings_file;
  file.Register(s.timing.bytes.data(), TimingSettings::kSize);
  file.Register(s.desktop.bytes.data(), DesktopSettings::kSize);
  file.Register(s.printer_selection.bytes.data(), PrinterSelection::kSize);
  file.Register(s.printer_definition.bytes.data(), PrinterDefinition::kSize);
  file.Register(s.print_options.bytes.data(), PrintOptions::kSize);
  file.Register(s.database_name.bytes.data(), DatabaseNameBlock::kSize);
  EndIfFailed(file.LoadAll(), *state.console, *state.end);
}

void ReplaceUnusableDatabaseName(ProgramState& state, platform::Console& console) {
  DatabaseNameBlock& block = state.settings.database_name;
  const divers::Text stored = block.Name();
  const divers::NameFault fault = divers::DatabaseNameFault(stored.view());
  // An empty name is derived below, as on a first run.
  if (fault == divers::NameFault::kEmpty) return;
  // A collision is looked for only when the name itself has no fault, so exactly one reason
  // applies when the message below picks its text.
  const bool collides =
      fault == divers::NameFault::kNone && divers::CollidesWithSettings(state.files, stored.view());
  if (fault == divers::NameFault::kNone && !collides) return;
  const divers::Text name = divers::DefaultDatabaseName(state.files);
  console.WriteLine("Gespeicherter Datenbankname \"" + divers::ShownName(stored.view()) +
                    "\" unbrauchbar (" +
                    (collides ? divers::SettingsCollisionText() : divers::NameFaultText(fault)) +
                    "), es gilt \"" + name.str() + "\".");
  // Saved at once, so that the next run loads the replacement and not the rejected name again.
  block.SetName(name);
  EndIfFailed(state.settings_file.Save(block.bytes.data()), *state.console, *state.end);
}

// Every refusal of the /F value writes one line and returns with the name block untouched, so the
// run goes on with the stored name, or with the derived one if none is stored.
void EvaluateCommandLine(ProgramState& state, platform::FileSystem& fs,
                         platform::TerminalProbe& errors) {
  // Read before the /F value, whose early returns would otherwise skip it.
  state.check.set_embedded(state.command_line.ParamValue("CHECK"));
  divers::Text value;
  // The value names files on this host, whose names keep their letter case.
  if (!state.command_line.ParamValue("F", &value, divers::ValueForm::kAsTyped) || value.empty()) {
    return;
  }
  const std::string given = "/F=" + divers::ShownName(value.view());
  if (value.length() > divers::kDatabaseNameLength) {
    errors.WriteErrorLine(given +
                          platform::Cp(" ignoriert: ein Datenbankname hat höchstens 8 Zeichen."));
    return;
  }
  const divers::NameFault fault = divers::DatabaseNameFault(value.view());
  if (fault != divers::NameFault::kNone) {
    errors.WriteErrorLine(given + " ignoriert: " + divers::NameFaultText(fault) + ".");
    return;
  }
  if (divers::CollidesWithSettings(state.files, value.view())) {
    errors.WriteErrorLine(given + " ignoriert: " + divers::SettingsCollisionText() + ".");
    return;
  }
  divers::Text spelled;
  std::vector<std::string> spellings;
  // On failure the spellings found are listed in the message: with Kunden and KUNDEN both present
  // and kunden given, it ends in "(Kunden, KUNDEN)".
  if (!divers::SpellingInDataDir(fs, state.files, value, &spelled, &spellings)) {
    std::string names;
    for (const std::string& spelling : spellings) {
      names += (names.empty() ? "" : ", ") + divers::ShownName(spelling);
    }
    errors.WriteErrorLine(given + platform::Cp(" ignoriert: mehrere Datenbanken heißen so, nur ") +
                          "anders geschrieben (" + names + ").");
    return;
  }
  // The spelling found for the data directory goes into the block, not the typed one, since file
  // names here depend on letter case. Nothing is saved at this point, unlike in the two functions
  // that replace or derive the name.
  state.settings.database_name.SetName(spelled);
}

// Acts only if neither the settings file nor the command line gave a name. The derived name is
// saved, so a later run finds it stored and returns at the first test.
void DeriveDatabaseName(ProgramState& state, platform::Console& console) {
  DatabaseNameBlock& block = state.settings.database_name;
  if (!block.Name().empty()) return;
  block.SetName(divers::DefaultDatabaseName(state.files));
  EndIfFailed(state.settings_file.Save(block.bytes.data()), *state.console, *state.end);
  if (state.command_line.info_mode()) console.WriteLine("Datenbankname " + block.Name().str());
}

// The database is closed first; the settings file is finished only if that succeeded.
void ShutdownHandler(ProgramState& state, platform::Console& console, platform::ProgramEnd& end) {
  // A save that fails here ends the program at once with its stop.
  EndIfFailed(customers::CloseDatabase(state.database), console, end);
  state.settings_file.Done();
}

std::string BannerLine() {
  // The ten letters of the name are padded to 22, so the version text starts in column 23.
  return divers::PadRight("Fristwarte", 22).str() +
         "Ver. 0.70   14.12.1994   Terminverwaltung mit Mahnungen, Erinnerungen und Hinweisen";
}

std::string RecordSizeLine() {
  return platform::Cp("Größe der Datenbankeinträge ") +
         std::to_string(customers::CustomerRecord::kSize) + " Byte pro Kunde";
}

// One positive count is enough to bring all three lines, zeros included: 2, 0 and 15 give "  2
// Mahnungen", "  0 Erinnerungen" and " 15 Hinweise". The single line appears only if no count is
// above zero.
std::vector<std::string> ReportLines(int32_t dunning, int32_t reminders, int32_t notices) {
  if (dunning <= 0 && reminders <= 0 && notices <= 0) {
    return {"Fristwarte hat keine zu bearbeitenden Termine gefunden."};
  }
  auto counted = [](int32_t count, const char* text) {
    // Three is a minimum width, so 1000 takes four places; 16 bytes hold any 32-bit number with
    // its sign and the closing zero.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%3d", static_cast<int>(count));
    return std::string(digits) + text;
  };
  return {"Fristwarte hat zu bearbeitende Termine gefunden:", counted(dunning, " Mahnungen"),
          counted(reminders, " Erinnerungen"), counted(notices, " Hinweise")};
}

std::string NoTerminalLine() {
  return platform::Cp(
      "Fristwarte: kein Terminal - die Vollbild-Oberfläche braucht eines; Ende nach dem Bericht.");
}

namespace {

// The units in their order, on the arguments.
void StartUnits(const platform::Host& host, const std::vector<std::string>& args,
                ProgramState& state) {
  platform::Console& con = *host.console;
  std::vector<const char*> argv;
  // The pointers refer to the strings in args, which must stay unchanged while argv is in use. No
  // null pointer closes the list; the count passed along marks its end.
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  StartUtilityUnit(host, static_cast<int>(argv.size()), argv.data(), state.clock,
                   &state.command_line, &state.files, state.utility);
  // Known only now that the utility unit has filled the command line; the check and the date take
  // it from here.
  const bool info_mode = state.command_line.info_mode();
  state.check.set_info_mode(info_mode);
  state.today.Start(con, info_mode);
  if (info_mode) persistence::WriteUnitBanners(con);
}

// The settings, in the directory that holds every file of the program, which must be writable.
void LoadTheSettings(const platform::Host& host, ProgramState& state) {
  const std::string settings_name = state.files.BuildFileName("", "INI");
  EndIfFailed(persistence::CheckWritableDirectory(*host.files, settings_name), *host.console,
              *host.end);
  // Asked before Init, because the start-up creates a missing file and the answer would then no
  // longer tell a first run.
  state.settings_file_found = persistence::FileExists(*host.files, settings_name);
  EndIfFailed(state.settings_file.Init(*host.files, settings_name, divers::Text(kSettingsHeader),
                                       state.heap, *host.console, host.probe),
              *host.console, *host.end);
  RegisterAndLoadSettings(state);
  // Today was started with the units, before any settings existed, so the deadline is handed over
  // once the block is loaded.
  state.today.SetDefaultDeadline(state.settings.timing.StandardDeadline());
}

// The database name: the stored one unless unusable, the command line's, or the derived one.
void ChooseTheDatabaseName(const platform::Host& host, ProgramState& state) {
  // The order sets the precedence. With an unusable stored name and /F=KUNDEN, the default name is
  // saved first, KUNDEN then takes its place in the block, and the derivation finds a name and
  // does nothing.
  ReplaceUnusableDatabaseName(state, *host.console);
  EvaluateCommandLine(state, *host.files, *host.probe);
  DeriveDatabaseName(state, *host.console);
}

// The database, and from now on the shutdown handler at every end. The due lists are read only
// if the check does not rebuild them anyway.
void OpenTheDatabase(const platform::Host& host, ProgramState& state) {
  // Deferred loading leaves the due lists to CheckAndReport, which either runs the check or loads
  // them.
  EndIfFailed(customers::OpenDatabase(state.database, host, state.files, state.today,
                                      state.settings.database_name.Name(),
                                      customers::ListLoading::kDeferred),
              *host.console, *host.end);
  platform::Console& console = *host.console;
  platform::ProgramEnd& end = *host.end;
  // Pushed only after the database is open, so an earlier end does not try to close it. The
  // handler holds references, so the state must still exist when the program ends.
  end.PushExitHandler([&state, &console, &end] { ShutdownHandler(state, console, end); });
}

// The information lines of information mode, with a pause to read them.
void WriteInformationLines(platform::Console& con, const customers::AppointmentCheck& check) {
  con.WriteLine(BannerLine());
  con.WriteLine(RecordSizeLine());
  con.WriteLine(check.embedded() ? "embedded mode" : "interactive mode");
  con.WriteLine("Kommandozeilen-Parameter:");
  con.WriteLine(platform::Cp("/CHECK für AutoCheck    /? für Infos    /F=<Datenbankname> "));
  con.WriteLine("");
  con.Delay(kInfoPauseMs);
}

// The check decision, the check or the load of the lists, and the report.
void CheckAndReport(const platform::Host& host, ProgramState& state) {
  platform::Console& con = *host.console;
  customers::AppointmentCheck& check = state.check;
  if (check.CheckDue()) {
    con.WriteLine(platform::Cp("Datenbank wird geprüft..."));
    EndIfFailed(check.RunCheck(), con, *host.end);
  } else {
    EndIfFailed(customers::LoadPendingLists(state.database), con, *host.end);
    // The lists were only loaded on this path, so the counters for the report are taken from them
    // here.
    check.Recount();
  }
  platform::EndIfSignalled(*host.end);
  for (const std::string& line :
       ReportLines(check.dunning_count(), check.reminder_count(), check.notice_count())) {
    con.WriteLine(line);
  }
  con.Flush();
}

// The full-screen phase, which needs a terminal.
void RunFullScreenWhenPossible(const platform::Host& host, ProgramState& state) {
  // Without a terminal the report has already been written, and the run still ends normally after
  // this line. A host that has a terminal on its standard streams but no terminal object skips the
  // phase silently.
  if (!host.probe->StdioIsTerminal()) {
    host.probe->WriteErrorLine(NoTerminalLine());
  } else if (host.terminal != nullptr) {
    // The settings file's wait lines are off while the full-screen phase has the terminal, so that
    // they do not write into its picture; afterwards they go to the probe again, as set up in
    // Init.
    state.settings_file.SetWaitLines(nullptr);
    RunInteractivePhase(host, state);
    state.settings_file.SetWaitLines(host.probe);
  }
}

}  // namespace

// The optional before_open runs when the settings are loaded and the name is chosen but no
// database file is open, so what it changes in the state, such as the name, still counts for the
// opening.
void StartUpToDatabase(const platform::Host& host, const std::vector<std::string>& args,
                       ProgramState& state,
                       const std::function<void(ProgramState&)>& before_open) {
  platform::ProgramEnd& end = *host.end;
  StartUnits(host, args, state);
  platform::EndIfSignalled(end);
  LoadTheSettings(host, state);
  ChooseTheDatabaseName(host, state);
  platform::EndIfSignalled(end);
  if (before_open) before_open(state);
  OpenTheDatabase(host, state);
  platform::EndIfSignalled(end);
}

void RunProgram(const platform::Host& host, int argc, const char* const* argv) {
  platform::Console& con = *host.console;
  platform::ProgramEnd& end = *host.end;
  // The options of a Linux command come first: they print or refuse before any unit starts.
  const LongOptions options = ReadLongOptions(argc, argv);
  // The cases that end the program have no break: they rely on End and RunExchange not returning.
  // If End came back, the help would run on into the version line.
  switch (options.action) {
    case LongAction::kNone:
      break;
    case LongAction::kHelp:
      for (const std::string& line : HelpLines()) con.WriteLine(line);
      con.Flush();
      end.End(0);
    case LongAction::kVersion:
      con.WriteLine(VersionLine());
      con.Flush();
      end.End(0);
    case LongAction::kWrong:
      host.probe->WriteErrorLine(options.error);
      end.End(kUsageExit);
    case LongAction::kExportCsv:
    case LongAction::kImportCsv:
    case LongAction::kExportIcs:
    case LongAction::kExportXlsx:
    case LongAction::kSyncCaldav:
      RunExchange(host, options);
  }

  // Created only after the long options are dealt with, and alive until the End call at the
  // bottom, since the exit handler refers to it.
  ProgramState state(host);
  // The units get only the arguments that the long options left over.
  StartUpToDatabase(host, options.rest, state);
  const bool info_mode = state.command_line.info_mode();
  if (info_mode) WriteInformationLines(con, state.check);
  CheckAndReport(host, state);
  // In information mode the user reads the lines first.
  if (info_mode) platform::WaitForEnter(con);
  platform::EndIfSignalled(end);
  RunFullScreenWhenPossible(host, state);
  platform::EndIfSignalled(end);
  end.End(0);
}

}  // namespace shell
