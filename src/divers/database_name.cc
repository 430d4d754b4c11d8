/*
 * Judges whether a name can be a file name, words the reason when it cannot and derives a default
 * from the program's own file name.
 */
#include "divers/database_name.h"

#include <algorithm>

#include "platform/cp437.h"

namespace divers {
namespace {

// The longest file name the host's file systems take, in bytes.
constexpr size_t kFileNameMax = 255;
// What the longest extension adds to the name: "." and three characters ("KDB", "LCK", ...).
constexpr size_t kExtensionBytes = 4;

// Without the cast a signed char above 127, such as 0x81 for "ü", would be negative and pass for a
// control character.
bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

NameFault DatabaseNameFault(std::string_view name) {
  if (name.empty()) return NameFault::kEmpty;
  if (name.find('/') != std::string_view::npos) return NameFault::kSlash;
  if (std::any_of(name.begin(), name.end(), IsControl)) return NameFault::kControl;
  if (name == "." || name == "..") return NameFault::kDots;
  // Measured after conversion, since "ü" is one byte in CP437 but two in UTF-8: 126 of them need
  // 252 + 4 = 256 bytes and are refused.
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
      // Only this text has a character beyond ASCII, so only it needs converting to CP437.
      return platform::Cp("zu lang für einen Dateinamen");
  }
  return "";
}

Text DefaultDatabaseName(const ProgramFiles& files) {
  const std::string& program = files.program_name;
  // Without a "." find gives npos and substr takes the whole name; a leading "." leaves an empty
  // one, which DatabaseNameFault reports as kEmpty.
  return HostToText(program.substr(0, program.find('.')));
}

}  // namespace divers
