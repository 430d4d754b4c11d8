// "~F~arben": the colour-selection dialog over the application palette, with the program's
// groups of desktop, menu, viewer and calendar-table colours.
#ifndef FRISTWARTE_DIALOGS_COLORS_H_
#define FRISTWARTE_DIALOGS_COLORS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tui/color_dialog.h"
#include "tui/dialog_host.h"

namespace dialogs {

inline constexpr uint16_t kHcColors = 46;

// The groups and items the user can change, in their order.
std::vector<tui::ColorGroup> ColorGroups();
std::unique_ptr<tui::ColorDialog> MakeColorDialog(size_t palette_size, tui::PaletteChoice choice);

// Runs the dialog in the host on the palette; on OK the chosen colours are in *palette and true
// is returned, on Cancel (or an empty palette) nothing changes.
bool EditColors(tui::DialogHost& host, std::string* palette);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_COLORS_H_
