#include "shell/exchange_commands.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "customers/customer_files.h"
#include "divers/program_files.h"
#include "divers/text_helpers.h"
#include "exchange/appointment_calendar.h"
#include "exchange/customer_csv.h"
#include "exchange/output_file.h"
#include "platform/cp437.h"
#include "platform/io_error.h"
#include "shell/program_state.h"
#include "shell/startup.h"

namespace shell {
namespace {

constexpr int kFailed = 1;
constexpr int kStandardInput = 0;
constexpr size_t kReadBlock = 1 << 20;
constexpr int kStampTries = 10;
constexpr int kStampDelayMs = 10;

enum class Direction { kIn, kOut };

// The file's name as the messages show it; "-" is standard input or output.
std::string Shown(const std::string& path, Direction direction) {
  if (path != "-") return divers::HostToText(path).str();
  return direction == Direction::kIn ? "(Standardeingabe)" : "(Standardausgabe)";
}

std::string Count(int32_t n) { return std::string(divers::IntToText(n).view()); }

std::string FileError(Direction direction, const std::string& path, int error) {
  const char* what = direction == Direction::kIn ? "Lesen" : "Schreiben";
  return std::string("fristwarte: Fehler beim ") + what + " von " + Shown(path, direction) +
         " (IOResult=" + Count(platform::IoErrorCode(error)) + ")";
}

// The whole file, or standard input for "-"; 0 or the errno value.
int ReadWholeFile(platform::FileSystem& files, const std::string& path, std::string* text) {
  int handle = kStandardInput;
  if (path != "-") {
    if (int error = files.Open(path, platform::OpenMode::kReadAnyKind, &handle); error != 0) {
      return error;
    }
  }
  // Room for the whole file at once, and for the read that finds its end: a text that grows by
  // doubling would stand in memory twice.
  int64_t length = 0;
  if (path != "-" && files.Length(handle, &length) == 0) {
    text->reserve(static_cast<size_t>(length) + kReadBlock);
  }
  int error = 0;
  size_t done = 0;
  while (error == 0) {
    const size_t at = text->size();
    const size_t room = std::max(kReadBlock, text->capacity() - at);
    text->resize(at + room);
    error = files.Read(handle, text->data() + at, room, &done);
    text->resize(at + done);
    if (done < room) break;
  }
  if (path != "-") {
    const int closed = files.Close(handle);
    if (error == 0) error = closed;
  }
  return error;
}

// Writes the export that fill makes to the option's file; after an export to a file a line
// says how many of what (" Kunden", " Termine") were written.
int Export(const platform::Host& host, const LongOptions& options, const char* what,
           const std::function<int32_t(exchange::OutputFile&)>& fill) {
  int32_t written = 0;
  const int error = exchange::WriteExport(*host.files, options.file,
                                          [&](exchange::OutputFile& out) { written = fill(out); });
  if (error != 0) {
    host.probe->WriteErrorLine(FileError(Direction::kOut, options.file, error));
    return kFailed;
  }
  if (options.file != "-") {
    host.console->WriteLine(Count(written) + what + " nach " +
                            Shown(options.file, Direction::kOut) + " geschrieben.");
  }
  return 0;
}

int ExportCsv(const platform::Host& host, const LongOptions& options, ProgramState& state) {
  const customers::RecordCollection& table = state.database.customer_table;
  return Export(host, options, " Kunden", [&table](exchange::OutputFile& out) {
    exchange::ExportCsv(table, out);
    return table.ItemCount();
  });
}

int ExportIcs(const platform::Host& host, const LongOptions& options, ProgramState& state) {
  return Export(host, options, " Termine", [&state](exchange::OutputFile& out) {
    return exchange::ExportAppointments(state.database.customer_table,
                                        state.settings.database_name.Name().view(),
                                        state.today.Number(), out);
  });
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
  if (int error = ReadWholeFile(*host.files, options.file, &text); error != 0) {
    host.probe->WriteErrorLine(FileError(Direction::kIn, options.file, error));
    return kFailed;
  }
  customers::RecordCollection& table = state.database.customer_table;
  const exchange::ImportResult result = exchange::ImportCsv(std::move(text), state.today, table);
  if (!result.problems.empty()) {
    for (const exchange::ImportProblem& problem : result.problems) {
      host.probe->WriteErrorLine("fristwarte: " + problem.text);
    }
    con.WriteLine(platform::Cp("Keine Kunden hinzugefügt: ") +
                  Count(static_cast<int32_t>(result.problems.size())) +
                  platform::Cp(" fehlerhafte Zeilen."));
    return kFailed;
  }
  if (result.added > 0) {
    customers::CustomerFile& file = state.database.File(customers::kCustomerPart);
    WaitForANewStamp(con, state);
    customers::SaveCollection(table, file, state.today);
    if (!file.intact()) {
      host.probe->WriteErrorLine(
          platform::Cp("fristwarte: die Kundendatei ließ sich nicht speichern."));
      return kFailed;
    }
  }
  con.WriteLine(Count(result.added) + platform::Cp(" Kunden hinzugefügt."));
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
  ConsoleOnStandardError error_console(*real_host.console, *real_host.probe);
  platform::Host host = real_host;
  const bool export_to_standard_output =
      options.file == "-" && options.action != LongAction::kImportCsv;
  if (export_to_standard_output) host.console = &error_console;
  ProgramState state(host);
  StartUpToDatabase(host, options.rest, state);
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
    default:
      break;
  }
  host.console->Flush();
  host.end->End(code);
}

}  // namespace shell
