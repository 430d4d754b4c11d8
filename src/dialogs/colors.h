// "~F~arben": the colour-selection dialog over the application palette, with the program's
// groups of desktop, menu, viewer and calendar-table colours.
#ifndef FRISTWARTE_DIALOGS_COLORS_H_
#define FRISTWARTE_DIALOGS_COLORS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tui/color_dialog.h"

namespace dialogs {

inline constexpr uint16_t kHcColors = 46;

// The groups and items the user can change, in their order.
std::vector<tui::ColorGroup> ColorGroups();
std::unique_ptr<tui::ColorDialog> MakeColorDialog(size_t palette_size);

// Runs the dialog on the palette; on OK the chosen colours are in *palette and true is
// returned, on Cancel nothing changes.
bool EditColors(std::string* palette);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_COLORS_H_
