#include "shell/exchange_commands.h"

#include <cerrno>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "caldav/calendar_address.h"
#include "caldav/calendar_sync.h"
#include "caldav/curl_library.h"
#include "caldav/curl_transport.h"
#include "caldav/progress_line.h"
#include "customers/customer_files.h"
#include "divers/program_files.h"
#include "divers/text_helpers.h"
#include "exchange/appointment_calendar.h"
#include "exchange/customer_csv.h"
#include "exchange/customer_workbook.h"
#include "exchange/ical_library.h"
#include "exchange/input_file.h"
#include "exchange/output_file.h"
#include "exchange/own_files.h"
#include "exchange/xlsx_library.h"
#include "persistence/file_access.h"
#include "persistence/record_file.h"
#include "persistence/settings_file.h"
#include "platform/cp437.h"
#include "platform/end_signals.h"
#include "platform/io_error.h"
#include "shell/file_stops.h"
#include "shell/program_state.h"
#include "shell/startup.h"

namespace shell {
namespace {

constexpr int kFailed = 1;
constexpr int kStampTries = 10;
constexpr int kStampDelayMs = 10;

enum class Direction { kIn, kOut };

// The file's name as the messages show it; "-" is standard input or output.
std::string Shown(const std::string& path, Direction direction) {
  if (path != "-") return divers::HostToText(path).str();
  return direction == Direction::kIn ? "(Standardeingabe)" : "(Standardausgabe)";
}

std::string Count(int32_t n) { return std::string(divers::IntToText(n).view()); }

// A count and its noun, given in the plural (" Kunden", " Termine", " fehlerhafte Zeilen"): for
// one, the singular, which is the plural without its last letter in every noun used here.
std::string Counted(int32_t n, std::string_view plural) {
  if (n == 1 && !plural.empty()) plural.remove_suffix(1);
  return Count(n) + std::string(plural);
}

// The reason in words, as the file layer's stops give it: a code number tells a user nothing.
std::string FileError(Direction direction, const std::string& path, int error) {
  const char* what = direction == Direction::kIn ? "Lesen" : "Schreiben";
  return std::string("fristwarte: Fehler beim ") + what + " von " + Shown(path, direction) + ": " +
         platform::IoErrorReason(error);
}

// The name of the sync state beside the database's files.
std::string SyncStateFile(const ProgramState& state) {
  return state.files.BuildFileName(state.settings.database_name.Name().view(), "KCD");
}

// The program's own files, which no export may write: the open database's files with their
// safety copies and temporary files, the lock, the files of every database in the data
// directory, the settings file with its lock and temporary files, the program file (the name it
// was started by and the file the system loaded) and its help file.
exchange::OwnFiles ProgramsOwnFiles(const platform::Host& host, const ProgramState& state) {
  exchange::OwnFiles own;
  const std::string suffix(persistence::kNewContentsSuffix);
  auto with_temporary = [&](const std::string& path, const char* what, const char* temporary) {
    own.Add(path, platform::Cp(what));
    own.Add(path + suffix, platform::Cp(temporary));
  };
  for (int part = 0; part < customers::kDatabaseParts; ++part) {
    const std::string& name = state.database.files[part].file_name();
    const char* what = part == customers::kCustomerPart ? "die Kundendatei der Datenbank"
                                                        : "eine Terminliste der Datenbank";
    with_temporary(name, what, "eine Temporärdatei der Datenbank");
    with_temporary(persistence::SafetyCopyName(name), "eine Sicherungskopie der Datenbank",
                   "eine Temporärdatei der Datenbank");
  }
  with_temporary(SyncStateFile(state), "der Stand des Kalenderabgleichs",
                 "eine Temporärdatei der Datenbank");
  own.Add(customers::LockFileName(state.files, state.settings.database_name.Name()),
          platform::Cp("die Sperrdatei der Datenbank"));
  const std::string data_dir = platform::DirectoryOf(state.files.data_dir + "x");
  for (const customers::DatabasePart part : customers::kAllParts) {
    const std::string ext(customers::PartExtension(part));
    for (const std::string& family : {"." + ext, persistence::SafetyCopyName("." + ext)}) {
      own.AddFamily(data_dir, "", family, false,
                    platform::Cp("eine Datei einer Fristwarte-Datenbank"));
      own.AddFamily(data_dir, "", family + suffix, false,
                    platform::Cp("eine Datei einer Fristwarte-Datenbank"));
    }
  }
  own.AddFamily(data_dir, "", ".LCK", false, platform::Cp("eine Datei einer Fristwarte-Datenbank"));
  const std::string& settings = state.settings_file.file_name();
  with_temporary(settings, "die Einstellungsdatei von Fristwarte",
                 "eine Temporärdatei der Einstellungen");
  own.Add(persistence::SettingsLockName(settings),
          platform::Cp("die Sperrdatei der Einstellungen"));
  own.AddFamily(platform::DirectoryOf(settings), std::string(exchange::BaseName(settings)) + "~",
                suffix, true, platform::Cp("eine Temporärdatei der Einstellungen"));
  own.Add(state.files.ProgramPath(), platform::Cp("das Programm Fristwarte"));
  std::string loaded;
  if (host.env->ExecutablePath(&loaded)) own.Add(loaded, platform::Cp("das Programm Fristwarte"));
  // The help file found, and the name beside the program that a later start would look at
  // first.
  own.Add(divers::FindHelpFile(*host.files, *host.env, state.files),
          platform::Cp("die Hilfedatei von Fristwarte"));
  divers::ProgramFiles beside = state.files;
  beside.data_dir = beside.program_dir;
  own.Add(beside.BuildFileName("", "HLP"), platform::Cp("die Hilfedatei von Fristwarte"));
  return own;
}

// The line for an export the program refuses or could not finish; empty for any other error.
std::string ExportRefusal(const std::string& path, int error, const std::string& own_file) {
  const std::string shown = Shown(path, Direction::kOut);
  switch (error) {
    case exchange::kOwnFileTarget:
      return "fristwarte: kein Export nach " + shown + ": das ist " + own_file + ".";
    case exchange::kDanglingLink:
      return "fristwarte: kein Export nach " + shown +
             platform::Cp(": der symbolische Verweis führt zu keiner Datei.");
    case EPIPE:
      return "fristwarte: Fehler beim Schreiben von " + shown +
             platform::Cp(": der Leser hat nicht alles abgenommen, der Export ist unvollständig.");
    default:
      return "";
  }
}

// The libraries an export writes with are loaded when it runs: one that cannot be loaded is a
// failure of the export, said before its file is touched.
bool LibraryLoaded(const platform::Host& host, const LongOptions& options, bool loaded,
                   const std::string& problem) {
  if (loaded) return true;
  host.probe->WriteErrorLine("fristwarte: kein Export nach " +
                             Shown(options.file, Direction::kOut) + ": " + problem + ".");
  return false;
}

// Writes the export that fill makes to the option's file; after an export to a file a line
// says how many of what (" Kunden", " Termine") were written.
int Export(const platform::Host& host, const LongOptions& options, const ProgramState& state,
           const char* what, const std::function<int32_t(exchange::OutputFile&)>& fill) {
  int32_t written = 0;
  std::string own_file;
  const int error = exchange::WriteExport(
      *host.files, options.file, [&](exchange::OutputFile& out) { written = fill(out); },
      ProgramsOwnFiles(host, state), &own_file);
  if (error != 0) {
    // A wait for a pipe that an ending signal cut short ends the program by the signal.
    platform::EndIfSignalled(*host.end);
    const std::string refusal = ExportRefusal(options.file, error, own_file);
    host.probe->WriteErrorLine(refusal.empty() ? FileError(Direction::kOut, options.file, error)
                                               : refusal);
    return kFailed;
  }
  if (options.file != "-") {
    host.console->WriteLine(Counted(written, what) + " nach " +
                            Shown(options.file, Direction::kOut) + " geschrieben.");
  }
  return 0;
}

int ExportCsv(const platform::Host& host, const LongOptions& options, ProgramState& state) {
  const customers::RecordCollection& table = state.database.customer_table;
  return Export(host, options, state, " Kunden", [&table](exchange::OutputFile& out) {
    exchange::ExportCsv(table, out);
    return table.ItemCount();
  });
}

// The program clock's moment as the host counts time; 0 (the library then takes the host's) when
// the clock cannot be read.
std::time_t ProgramMoment(const divers::ProgramClock& clock) {
  platform::CivilTime now;
  if (!clock.Read(&now)) return 0;
  std::tm local = {};
  local.tm_year = now.year - 1900;
  local.tm_mon = now.month - 1;
  local.tm_mday = now.day;
  local.tm_hour = now.hour;
  local.tm_min = now.minute;
  local.tm_sec = now.second;
  local.tm_isdst = -1;
  const std::time_t moment = std::mktime(&local);
  return moment == static_cast<std::time_t>(-1) ? 0 : moment;
}

int ExportXlsx(const platform::Host& host, const LongOptions& options, ProgramState& state) {
  std::string problem;
  if (!LibraryLoaded(host, options, exchange::Xlsx(&problem) != nullptr, problem)) return kFailed;
  const customers::RecordCollection& table = state.database.customer_table;
  const std::time_t created = ProgramMoment(state.clock);
  return Export(host, options, state, " Kunden", [&table, created](exchange::OutputFile& out) {
    exchange::ExportWorkbook(table, created, out);
    return table.ItemCount();
  });
}

int ExportIcs(const platform::Host& host, const LongOptions& options, ProgramState& state) {
  std::string problem;
  if (!LibraryLoaded(host, options, exchange::Ical(&problem) != nullptr, problem)) return kFailed;
  std::vector<std::string> moved;
  const int code = Export(host, options, state, " Termine", [&](exchange::OutputFile& out) {
    moved.clear();
    return exchange::ExportAppointments(state.database.customer_table,
                                        state.settings.database_name.Name().view(),
                                        state.today.Number(), out, &moved);
  });
  for (const std::string& line : moved) host.probe->WriteErrorLine("fristwarte: " + line);
  return code;
}

int SyncCaldav(const platform::Host& host, const caldav::CalendarAddress& address,
               ProgramState& state) {
  // The events are built with libical and sent with libcurl; without either nothing is sent and
  // the state file stays as it was.
  std::string problem;
  if (exchange::Ical(&problem) == nullptr || caldav::Curl(&problem) == nullptr) {
    host.probe->WriteErrorLine(
        platform::Cp("fristwarte: Kalender-Veröffentlichung nicht möglich: ") + problem +
        platform::Cp("; nichts übertragen."));
    return kFailed;
  }
  std::string netrc;
  host.env->GetEnv("NETRC", &netrc);
  caldav::CurlTransport transport(netrc);
  caldav::ProgressLine progress;
  const std::string name(state.settings.database_name.Name().view());
  caldav::SyncSetup setup;
  setup.transport = &transport;
  setup.files = host.files;
  setup.state_file = SyncStateFile(state);
  setup.shown_state_file = divers::HostToText(setup.state_file).str();
  setup.address = address;
  setup.uid_suffix = "." + platform::Cp437ToUtf8(name, platform::ControlBytes::kAsSymbols) +
                     "@fristwarte";
  setup.error_line = [&host, &progress](const std::string& line) {
    progress.Clear();
    host.probe->WriteErrorLine(line);
  };
  setup.progress = [&progress](int32_t done, int32_t planned) { progress.Show(done, planned); };
  caldav::SyncCounts counts;
  const int code = caldav::SyncCalendar(
      setup, caldav::WantedEvents(state.database.customer_table, name, state.today.Number()),
      &counts);
  progress.Clear();
  if (counts.listed) {
    host.console->WriteLine(Counted(counts.created, " Termine") + platform::Cp(" übertragen, ") +
                            Count(counts.replaced) + platform::Cp(" geändert, ") +
                            Count(counts.deleted) + platform::Cp(" gelöscht"));
  }
  return code;
}

// A customer file saved with its lists' stamp would look checked at the next start. An import
// right after the database was made (a script that fills a new database) can come within the
// same timer tick: it waits for the next one, a twentieth of a second at most.
void WaitForANewStamp(platform::Console& con, const ProgramState& state) {
  const customers::ChangeStamp lists = state.database.files[customers::kDunningPart].stamp();
  for (int tries = 0; tries < kStampTries && customers::StampNow(state.today) == lists; ++tries) {
    con.Delay(kStampDelayMs);
  }
}

int ImportCsv(const platform::Host& host, const LongOptions& options, ProgramState& state) {
  platform::Console& con = *host.console;
  std::string text;
  if (int error = exchange::ReadImport(*host.files, options.file, &text); error != 0) {
    platform::EndIfSignalled(*host.end);
    if (error == exchange::kImportTooLarge) {
      host.probe->WriteErrorLine(platform::Cp("fristwarte: ") +
                                 Shown(options.file, Direction::kIn) +
                                 platform::Cp(" ist zu groß für einen Import (mehr als ") +
                                 std::to_string(exchange::kImportLimit >> 20) +
                                 platform::Cp(" MiB); nichts hinzugefügt."));
    } else {
      host.probe->WriteErrorLine(FileError(Direction::kIn, options.file, error));
    }
    return kFailed;
  }
  customers::RecordCollection& table = state.database.customer_table;
  const exchange::ImportResult result = exchange::ImportCsv(std::move(text), state.today, table);
  // A file that was not UTF-8 says how it was read, so that a wrong guess shows at once.
  if (result.encoding != exchange::TextEncoding::kUtf8) {
    host.probe->WriteErrorLine("fristwarte: " + Shown(options.file, Direction::kIn) + " als " +
                               std::string(exchange::EncodingName(result.encoding)) +
                               " gelesen.");
  }
  if (!result.problems.empty()) {
    for (const exchange::ImportProblem& problem : result.problems) {
      host.probe->WriteErrorLine("fristwarte: " + problem.text);
    }
    con.WriteLine(platform::Cp("Keine Kunden hinzugefügt: ") +
                  Counted(static_cast<int32_t>(result.problems.size()), " fehlerhafte Zeilen") +
                  ".");
    return kFailed;
  }
  if (result.added > 0) {
    customers::CustomerFile& file = state.database.File(customers::kCustomerPart);
    WaitForANewStamp(con, state);
    EndIfFailed(customers::SaveCollection(table, file, state.today), *host.console, *host.end);
    if (!file.intact()) {
      host.probe->WriteErrorLine(
          platform::Cp("fristwarte: die Kundendatei ließ sich nicht speichern."));
      return kFailed;
    }
  }
  con.WriteLine(Counted(result.added, " Kunden") + platform::Cp(" hinzugefügt."));
  return 0;
}

// While an export goes to standard output, the program's console lines (a file layer's report,
// a replaced database name) go to standard error, so that they never land inside the export.
class ConsoleOnStandardError : public platform::Console {
 public:
  ConsoleOnStandardError(platform::Console& console, platform::TerminalProbe& probe)
      : console_(&console), probe_(&probe) {}

  void Write(std::string_view cp437) override {
    for (char c : cp437) {
      if (c == '\n') {
        probe_->WriteErrorLine(line_);
        line_.clear();
      } else {
        line_ += c;
      }
    }
  }
  bool ReadLine(std::string* line) override { return console_->ReadLine(line); }
  bool ReadKey(char* key) override { return console_->ReadKey(key); }
  bool ReadsFromTerminal() const override { return console_->ReadsFromTerminal(); }
  void Delay(int milliseconds) override { console_->Delay(milliseconds); }
  void Flush() override {
    if (!line_.empty()) Write("\n");
  }

 private:
  platform::Console* console_;
  platform::TerminalProbe* probe_;
  std::string line_;
};

}  // namespace

void RunExchange(const platform::Host& real_host, const LongOptions& options) {
  // A calendar's address is checked before the database is touched.
  caldav::CalendarAddress address;
  if (std::string refusal; options.action == LongAction::kSyncCaldav &&
                           !caldav::ReadCalendarAddress(options.file, &address, &refusal)) {
    real_host.probe->WriteErrorLine("fristwarte: " + refusal + ".");
    real_host.end->End(kUsageExit);
  }
  ConsoleOnStandardError error_console(*real_host.console, *real_host.probe);
  platform::Host host = real_host;
  const bool export_to_standard_output =
      options.file == "-" && options.action != LongAction::kImportCsv;
  if (export_to_standard_output) host.console = &error_console;
  ProgramState state(host);
  // An export reads a database and makes none: a mistyped name must not leave four new files
  // and an empty export that looks like success.
  const bool exports = options.action != LongAction::kImportCsv;
  StartUpToDatabase(host, options.rest, state, [&](ProgramState& s) {
    if (!exports) return;
    const divers::Text& name = s.settings.database_name.Name();
    const std::string customer_file =
        s.files.BuildFileName(name.view(), customers::PartExtension(customers::kCustomerPart));
    platform::FileInfo info;
    if (host.files->Stat(customer_file, &info) != ENOENT) return;
    if (!s.settings_file_found) {
      // The start-up made the settings file (and its lock) for this run alone: a directory
      // without any file of the program stays without one.
      const std::string settings_name = s.settings_file.file_name();
      s.settings_file.Done();
      host.files->Remove(settings_name);
      host.files->Remove(persistence::SettingsLockName(settings_name));
    }
    host.probe->WriteErrorLine("fristwarte: die Datenbank " + name.str() +
                               " gibt es nicht (" + divers::HostToText(customer_file).str() +
                               platform::Cp(" fehlt); nichts exportiert."));
    host.console->Flush();
    host.end->End(kFailed);
  });
  int code = kFailed;
  switch (options.action) {
    case LongAction::kExportCsv:
      code = ExportCsv(host, options, state);
      break;
    case LongAction::kImportCsv:
      code = ImportCsv(host, options, state);
      break;
    case LongAction::kExportIcs:
      code = ExportIcs(host, options, state);
      break;
    case LongAction::kExportXlsx:
      code = ExportXlsx(host, options, state);
      break;
    case LongAction::kSyncCaldav:
      code = SyncCaldav(host, address, state);
      break;
    default:
      break;
  }
  host.console->Flush();
  host.end->End(code);
}

}  // namespace shell
