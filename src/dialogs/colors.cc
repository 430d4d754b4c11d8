/*
 * Defines which palette entries the user may recolour and runs the colour dialog on a copy of the
 * palette, which replaces the original after OK.
 */
#include "dialogs/colors.h"


namespace dialogs {

// The numbers are palette entries counted from 1, so entry 1 is the first byte of the palette
// string. A wrong number would recolour another part of the screen.
std::vector<tui::ColorGroup> ColorGroups() {
  return {
      {"Desktop", {{"Desktop", 1}, {"static Color", 32}}},
      {"Menus",
       {{"Normal", 2},
        {"Disabled", 3},
        {"Shortcut", 4},
        {"Selected", 5},
        {"Selected disabled", 6},
        {"Shortcut selected", 7}}},
      {"Viewer",
       {{"Frame passive", 8},
        {"Frame active", 9},
        {"Frame icons", 10},
        {"Scroll bar page", 11},
        {"Scroll bar icons", 12},
        {"Text", 13}}},
      {"Kalender table",
       {{"Frame passive", 24},
        {"Frame active", 25},
        {"Frame icons", 26},
        {"Scroll bar page", 27},
        {"Scroll bar icons", 28},
        {"Text", 29}}},
  };
}

std::unique_ptr<tui::ColorDialog> MakeColorDialog(size_t palette_size, tui::PaletteChoice choice) {
  auto d = std::make_unique<tui::ColorDialog>(ColorGroups(), palette_size, choice);
  d->set_help_ctx(kHcColors);
  return d;
}

bool EditColors(tui::DialogHost& host, std::string* palette) {
  if (palette->empty()) return false;
  // The dialog works directly on the bytes of this copy, so the size given to MakeColorDialog must
  // be the size of this string.
  std::string edited = *palette;
  const uint16_t result =
      host.ExecuteDialog(MakeColorDialog(edited.size(), host.palette_choice()), edited.data());
  if (result != tui::kCmOK) return false;
  *palette = edited;
  return true;
}

}  // namespace dialogs
