// The start-up lines of the units _Heap, File, Setup and Devices, written in information mode.
#ifndef FRISTWARTE_PERSISTENCE_UNIT_BANNERS_H_
#define FRISTWARTE_PERSISTENCE_UNIT_BANNERS_H_

#include <string>

#include "platform/console.h"

namespace persistence {

// One banner line: the unit's name padded with blanks to 32 characters, its version, and what
// the unit does.
std::string HeapBanner();     // "Unit _Heap", "Ver. 1.00"
std::string FileBanner();     // "Unit File", "Ver. 1.12"
std::string SetupBanner();    // "Unit Setup", "Ver. 2.25"
std::string DevicesBanner();  // "Unit Devices", "Ver. 1.00"

// Writes the four lines on the console in the order the units start: _Heap, File, Setup,
// Devices.
void WriteUnitBanners(platform::Console& console);

}  // namespace persistence

#endif  // FRISTWARTE_PERSISTENCE_UNIT_BANNERS_H_
