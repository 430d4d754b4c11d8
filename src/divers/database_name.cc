/*
 * Decides whether a CP437 name can be the base of a database's host file names, and matches names
 * against the customer files in the data directory. Names cross between CP437 and the host's UTF-8
 * through TextToHost and HostToText, and a directory entry counts only when it survives the trip
 * there and back. Verdicts become German messages in CP437 in separate functions. Nothing is kept
 * between calls; the functions that read the directory get the file system passed in.
 */
#include "divers/database_name.h"

#include <algorithm>

#include "divers/text_helpers.h"
#include "platform/cp437.h"

namespace divers {
namespace {

// The longest file name the host's file systems take, in bytes.
constexpr size_t kFileNameMax = 255;
// What the longest extension adds to the name: "." and three characters ("KDB", "LCK", ...).
constexpr size_t kExtensionBytes = 4;

// The cast matters where char is signed: the CP437 byte 0x8E would be negative there, lie below
// 0x20 and count as a control character.
bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

// The first fault in this order wins: a name holding both "/" and a tab gives kSlash.
NameFault DatabaseNameFault(std::string_view name) {
  if (name.empty()) return NameFault::kEmpty;
  if (name.find('/') != std::string_view::npos) return NameFault::kSlash;
  if (std::any_of(name.begin(), name.end(), IsControl)) return NameFault::kControl;
  if (name == "." || name == "..") return NameFault::kDots;
  // Measured in host bytes, not CP437 characters: 126 bytes of 0x8E become 252 in UTF-8, and 252 +
  // 4 exceeds 255.
  if (TextToHost(name).size() + kExtensionBytes > kFileNameMax) return NameFault::kTooLong;
  return NameFault::kNone;
}

std::string ShownName(std::string_view name) {
  std::string shown(name);
  std::replace_if(shown.begin(), shown.end(), IsControl, '?');
  return shown;
}

std::string NameFaultText(NameFault fault) {
  switch (fault) {
    case NameFault::kNone:
      return "";
    case NameFault::kEmpty:
      return "der Name ist leer";
    case NameFault::kSlash:
      return "\"/\" trennt Verzeichnisse";
    case NameFault::kControl:
      return "Steuerzeichen sind nicht erlaubt";
    case NameFault::kDots:
      return "\".\" und \"..\" sind Verzeichnisse";
    case NameFault::kTooLong:
      return platform::Cp("zu lang für einen Dateinamen");
  }
  return "";
}

bool CollidesWithSettings(const ProgramFiles& files, std::string_view name) {
  // An empty name makes BuildFileName fall back on the program's own name.
  const std::string settings = files.BuildFileName("", "INI");
  const std::string settings_lock = settings + ".LCK";
  for (std::string_view extension : {"KDB", "KMT", "KET", "KHT", "LCK"}) {
    const std::string file = files.BuildFileName(name, extension);
    if (file == settings || file == settings_lock) return true;
  }
  return false;
}

std::string SettingsCollisionText() {
  return platform::Cp("seine Dateien hießen wie die Einstellungsdatei");
}

bool SpellingInDataDir(platform::FileSystem& fs, const ProgramFiles& files, const Text& name,
                       Text* spelled, std::vector<std::string>* spellings) {
  *spelled = name;
  spellings->clear();
  const std::string customer_file = files.BuildFileName(name.view(), kDatabaseExtensions[0]);
  platform::FileInfo info;
  // An exact file settles it before the directory is listed, so KUNDEN.KDB beside kunden.KDB makes
  // "kunden" no less clear.
  if (fs.Stat(customer_file, &info) == 0) return true;
  std::vector<std::string> entries;
  if (fs.ListDirectory(files.data_dir, &entries) != 0) return true;
  const std::string_view extension = kDatabaseExtensions[0];
  const Text wanted = UpperCase(name.view());
  for (const std::string& entry : entries) {
    // The min keeps the subtraction from wrapping for entries shorter than ".KDB"; those and
    // ".KDB" itself give 0 and are skipped. "KUNDEN.KDB" has 10 bytes, so dot is 6.
    const size_t dot = entry.size() - std::min(entry.size(), extension.size() + 1);
    if (dot == 0 || entry[dot] != '.' || !std::string_view(entry).ends_with(extension)) continue;
    const std::string base = entry.substr(0, dot);
    const Text text = HostToText(base);
    // Only a name that comes back as the same file name can be taken.
    if (TextToHost(text.view()) != base || UpperCase(text.view()) != wanted) continue;
    spellings->push_back(text.str());
  }
  std::sort(spellings->begin(), spellings->end());
  // *spelled still holds the name as given.
  if (spellings->size() > 1) return false;
  if (spellings->size() == 1) *spelled = Text(spellings->front());
  spellings->clear();
  return true;
}

std::vector<std::string> DatabasesInDataDir(platform::FileSystem& fs, const ProgramFiles& files) {
  std::vector<std::string> names;
  std::vector<std::string> entries;
  if (fs.ListDirectory(files.data_dir, &entries) != 0) return names;
  const std::string_view extension = kDatabaseExtensions[0];
  for (const std::string& entry : entries) {
    const size_t dot = entry.size() - std::min(entry.size(), extension.size() + 1);
    if (dot == 0 || entry[dot] != '.' || !std::string_view(entry).ends_with(extension)) continue;
    const std::string base = entry.substr(0, dot);
    const Text text = HostToText(base);
    // HostToText writes "_" for a character CP437 lacks, so such an entry comes back as a
    // different file name and is left out.
    if (TextToHost(text.view()) == base) names.push_back(text.str());
  }
  std::sort(names.begin(), names.end());
  return names;
}

Text DefaultDatabaseName(const ProgramFiles& files) {
  const std::string& program = files.program_name;
  // Without a "." find returns npos and substr takes the whole name.
  return HostToText(program.substr(0, program.find('.')));
}

}  // namespace divers
