/*
 * Builds one fixed line for each of four units and writes them to the console; all lines go
 * through one helper, so the versions stand in the same column.
 */
#include "persistence/unit_banners.h"

#include <string_view>

#include "platform/console.h"
#include "platform/cp437.h"

namespace persistence {
namespace {

// The resize pads a short name and would cut one longer than 32 characters. "Unit File" gets 23
// blanks, so its version starts at index 32.
std::string Banner(std::string_view unit, std::string_view version, std::string_view what) {
  std::string line(unit);
  line.resize(32, ' ');
  line.append(version);
  line.append("  ");
  line.append(what);
  return line;
}

}  // namespace

std::string HeapBanner() { return Banner("Unit _Heap", "Ver. 1.00", "Heapreservierung"); }
std::string FileBanner() {
  return Banner("Unit File", "Ver. 1.12", platform::Cp("Dateien und Attribute"));
}
std::string SetupBanner() {
  return Banner("Unit Setup", "Ver. 2.25", platform::Cp("Setupdatei und Datensatzdateien"));
}
std::string DevicesBanner() { return Banner("Unit Devices", "Ver. 1.00", "Drucker LPT1"); }

void WriteUnitBanners(platform::Console& console) {
  console.WriteLine(HeapBanner());
  console.WriteLine(FileBanner());
  console.WriteLine(SetupBanner());
  console.WriteLine(DevicesBanner());
}

}  // namespace persistence
