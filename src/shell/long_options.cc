/*
 * Sorts a command line into one long option with its value and the remaining arguments, and
 * supplies the texts for help and version. ReadLongOptions walks the arguments once, looks names
 * up in a fixed table and stops at the first mistake, which it returns as a kWrong result with a
 * finished message. Nothing is printed or opened here; the caller acts on the result. Arguments
 * arrive in the host's encoding, while messages and help are built in CP437.
 */
#include "shell/long_options.h"

#include <string_view>

#include "divers/program_files.h"
#include "platform/cp437.h"

namespace shell {
namespace {

// takes_file means that a value is required, be it a file name or, for the calendar, an address.
struct OptionName {
  std::string_view name;
  LongAction action;
  bool takes_file;
};

// Names include both dashes and must match in full, so an abbreviation such as "--exp" is unknown.
// A new option needs an entry here, a LongAction and a line in HelpLines.
constexpr OptionName kOptions[] = {
    {"--help", LongAction::kHelp, false},           {"--version", LongAction::kVersion, false},
    {"--export-csv", LongAction::kExportCsv, true}, {"--import-csv", LongAction::kImportCsv, true},
    {"--export-ics", LongAction::kExportIcs, true}, {"--export-xlsx", LongAction::kExportXlsx, true},
    {"--sync-caldav", LongAction::kSyncCaldav, true},
};

// Makes an argument fit for a CP437 message. The string is copied within the same expression,
// while the result of HostToText still exists.
std::string Shown(std::string_view host_text) {
  return std::string(divers::HostToText(host_text).view());
}

// Starts from an empty result, so an action, file or rest gathered before the mistake is dropped
// and the caller cannot act on half a command line.
LongOptions Wrong(std::string error) {
  LongOptions wrong;
  wrong.action = LongAction::kWrong;
  wrong.error = "fristwarte: " + std::move(error);
  return wrong;
}

}  // namespace

LongOptions ReadLongOptions(int argc, const char* const* argv) {
  LongOptions options;
  for (int i = 0; i < argc; ++i) {
    const std::string_view given = argv[i];
    // argv[0] is kept even if it begins with a dash, since it is the program's name and rest must
    // start with it.
    if (i == 0 || !given.starts_with("-")) {
      options.rest.emplace_back(given);
      continue;
    }
    // The two short forms every Linux command knows; any other word with one dash is no option
    // of this program, and is refused before anything is touched.
    const std::string_view arg = given == "-h" ? "--help" : given == "-V" ? "--version" : given;
    // A lone "-" also ends here. It is accepted as a file name because the option before it has
    // then already consumed it.
    if (!arg.starts_with("--")) {
      return Wrong(platform::Cp("unbekannte Option ") + Shown(given) +
                   platform::Cp(" (--help zeigt alle)"));
    }
    // The first "=" divides name and value, so "--export-csv=a=b.csv" gives the file "a=b.csv".
    // Without one, substr takes the whole word.
    const size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const OptionName* known = nullptr;
    for (const OptionName& option : kOptions) {
      if (option.name == name) known = &option;
    }
    if (known == nullptr) {
      return Wrong(platform::Cp("unbekannte Option ") + Shown(arg) +
                   platform::Cp(" (--help zeigt alle)"));
    }
    // Giving the same option twice is refused as well, since the check asks only whether an action
    // is already set.
    if (options.action != LongAction::kNone) {
      return Wrong(platform::Cp("nur eine der Optionen auf einmal, nicht auch ") + Shown(name));
    }
    options.action = known->action;
    if (!known->takes_file) {
      if (equals != std::string_view::npos) {
        return Wrong(platform::Cp("die Option ") + Shown(name) +
                     platform::Cp(" nimmt keinen Wert"));
      }
      continue;
    }
    // An attached value takes precedence: "--export-csv=" followed by another word is an empty
    // name and an error, and that word is not used instead.
    if (equals != std::string_view::npos) {
      options.file = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      // Advancing i consumes the value, which keeps it out of rest and lets "-" through
      // unexamined.
      options.file = argv[++i];
    }
    if (options.file.empty() && known->action == LongAction::kSyncCaldav) {
      return Wrong(platform::Cp("die Option ") + Shown(name) +
                   platform::Cp(" braucht die Adresse des Kalenders"));
    }
    // Reached when the option was the last argument or its value was empty.
    if (options.file.empty()) {
      return Wrong(platform::Cp("die Option ") + Shown(name) +
                   platform::Cp(" braucht einen Dateinamen (- für die Standardausgabe)"));
    }
  }
  return options;
}

std::vector<std::string> HelpLines() {
  static const char* const kLines[] = {
      "Aufruf: fristwarte [/CHECK] [/F=<Datenbankname>] [/?] [/PATCH] [/no87]",
      "        fristwarte [/F=<Datenbankname>] --export-csv DATEI | --import-csv DATEI",
      "                                        | --export-ics DATEI | --export-xlsx DATEI",
      "        fristwarte [/F=<Datenbankname>] --sync-caldav URL",
      "        fristwarte -h | --help | -V | --version",
      "",
      "  /CHECK              prüft die Termine auch, wenn das Prüfintervall um ist",
      "  /F=<Datenbankname>  arbeitet mit dieser Datenbank (1 bis 8 Zeichen)",
      "  /?                  schreibt beim Start die Informationen der Programmteile",
      "  /PATCH              stellt vor dem Programm die Gleitkommaeinheit ein",
      "  /no87               rechnet ohne die Sonderwerte der Gleitkommaeinheit",
      "  --export-csv DATEI  schreibt alle Kunden als CSV-Datei",
      "  --import-csv DATEI  fügt die Kunden einer CSV-Datei hinzu: alle oder keinen",
      "  --export-ics DATEI  schreibt die nächsten Termine als iCalendar-Datei",
      "  --export-xlsx DATEI schreibt alle Kunden als Tabellendokument (xlsx)",
      "                      (- als DATEI: die Standardaus- bzw. -eingabe)",
      "  --sync-caldav URL   überträgt die nächsten Termine in den CalDAV-Kalender URL",
      "                      (Anmeldung aus ~/.netrc oder der Datei in $NETRC)",
      "  -h, --help          zeigt diese Hilfe",
      "  -V, --version       zeigt Name und Version",
      "",
      "Die Listen (Mahnungen, Erinnerungen, Hinweise) entstehen an Prüftagen:",
      "beim Start nach einer Änderung der Kundendatei und mit /CHECK, wenn das",
      "Prüfintervall (\"Autostart\" in \"Timing ändern\", ab Werk 1 Woche) um ist;",
      "sonst zeigt der Start die Listen der letzten Prüfung. Mit \"Autostart 1 Tag\"",
      "prüft der erste Start mit /CHECK an jedem Tag: ein täglicher cron-Aufruf mit",
      "/CHECK meldet dann jeden Morgen frische Listen.",
      "",
      "Daten: neben dem Programm; nur wenn dessen Verzeichnis nicht beschreibbar ist",
      "und weder Einstellungen noch Datenbank enthält, in $XDG_DATA_HOME/fristwarte",
      "(sonst ~/.local/share/fristwarte).",
  };
  // The literals are UTF-8 and are converted line by line, so the caller gets CP437 without
  // converting again.
  std::vector<std::string> lines;
  for (const char* line : kLines) lines.push_back(platform::Cp(line));
  return lines;
}

std::string VersionLine() { return "Fristwarte 0.70"; }

}  // namespace shell
