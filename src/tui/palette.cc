/*
 * Holds the colour tables and the index maps between a window's or dialog's own colours and the
 * application palette. A colour index is resolved in two steps: the palette from WindowPalette or
 * DialogPalette turns it into an application index, and the string from StandardAppPalette turns
 * that into an attribute byte. A palette stores index i at position i - 1, so the order of the
 * entries has to match the enums in the header.
 */
#include "tui/palette.h"

#include <array>

namespace tui {
namespace {

// Colour: a gray patterned desktop, gray menus with green selection, blue and cyan windows, gray
// dialogs with green buttons and cyan clusters.
constexpr uint8_t kColor[kAppPaletteSize] = {
    0x71,  // desktop
    0x70,
    0x78,
    0x74,
    0x20,
    0x28,
    0x24,  // menus
    0x17,
    0x1F,
    0x1A,
    0x31,
    0x31,
    0x1E,
    0x71,
    0x00,  // blue window
    0x37,
    0x3F,
    0x3A,
    0x13,
    0x13,
    0x3E,
    0x21,
    0x00,  // cyan window
    0x70,
    0x7F,
    0x7A,
    0x13,
    0x13,
    0x70,
    0x7F,
    0x00,  // gray window
    // gray dialog
    0x70,
    0x7F,
    0x7A,
    0x13,
    0x13,
    0x70,
    0x70,
    0x7F,
    0x7E,
    0x20,
    0x2B,
    0x2F,
    0x78,
    0x2E,
    0x70,
    0x30,
    0x3F,
    0x3E,
    0x1F,
    0x2F,
    0x1A,
    0x20,
    0x72,
    0x31,
    0x31,
    0x30,
    0x2F,
    0x3E,
    0x31,
    0x13,
    0x38,
    0x00,
    // blue dialog
    0x17,
    0x1F,
    0x1A,
    0x71,
    0x71,
    0x1E,
    0x17,
    0x1F,
    0x1E,
    0x20,
    0x2B,
    0x2F,
    0x78,
    0x2E,
    0x10,
    0x30,
    0x3F,
    0x3E,
    0x70,
    0x2F,
    0x7A,
    0x20,
    0x12,
    0x31,
    0x31,
    0x30,
    0x2F,
    0x3E,
    0x31,
    0x13,
    0x38,
    0x00,
    // cyan dialog
    0x37,
    0x3F,
    0x3A,
    0x13,
    0x13,
    0x3E,
    0x30,
    0x3F,
    0x3E,
    0x20,
    0x2B,
    0x2F,
    0x78,
    0x2E,
    0x30,
    0x70,
    0x7F,
    0x7E,
    0x1F,
    0x2F,
    0x1A,
    0x20,
    0x32,
    0x31,
    0x71,
    0x70,
    0x2F,
    0x7E,
    0x71,
    0x13,
    0x78,
    0x00,
};

// Monochrome: normal 0x07, bold 0x0F, reverse 0x70 (bold 0x7F), underline 0x01.
constexpr uint8_t kMonoDialog[32] = {
    0x70, 0x7F, 0x7F, 0x07, 0x07, 0x70, 0x70, 0x7F, 0x7F, 0x07, 0x0F, 0x01, 0x70, 0x0F, 0x70, 0x07,
    0x0F, 0x0F, 0x0F, 0x70, 0x07, 0x07, 0x70, 0x07, 0x07, 0x07, 0x70, 0x0F, 0x07, 0x07, 0x70, 0x00,
};
constexpr uint8_t kMonoWindow[8] = {0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00};
constexpr uint8_t kMonoMenus[6] = {0x70, 0x07, 0x7F, 0x07, 0x01, 0x0F};

// Lays the small tables out in the application palette's order: position 0 for the desktop, 1 to 6
// for the menus, 7 to 30 for three windows, 31 to 126 for three dialogs. The windows share one
// table and so do the dialogs, so their kinds look alike without colour.
std::string MonoPalette(uint8_t desktop) {
  std::string p(kAppPaletteSize, '\0');
  p[0] = static_cast<char>(desktop);
  for (int i = 0; i < 6; ++i) p[1 + i] = static_cast<char>(kMonoMenus[i]);
  for (int w = 0; w < 3; ++w) {
    for (int i = 0; i < 8; ++i) p[7 + w * 8 + i] = static_cast<char>(kMonoWindow[i]);
  }
  for (int d = 0; d < 3; ++d) {
    for (int i = 0; i < 32; ++i) p[31 + d * 32 + i] = static_cast<char>(kMonoDialog[i]);
  }
  return p;
}

// Builds the run first, first + 1 and so on: from kAppCyanWindow it gives 16 to 23, so window
// colour 3 maps to application index 18. The highest value needed is 96 + 31 = 127, which still
// fits a signed char.
template <int N>
constexpr std::array<char, N> Consecutive(uint8_t first) {
  std::array<char, N> a{};
  for (int i = 0; i < N; ++i) a[i] = static_cast<char>(first + i);
  return a;
}

// These stay at namespace scope because a Palette is only a view of the bytes and must not outlive
// them.
constexpr auto kBlueWindow = Consecutive<8>(kAppBlueWindow);
constexpr auto kCyanWindow = Consecutive<8>(kAppCyanWindow);
constexpr auto kGrayWindow = Consecutive<8>(kAppGrayWindow);
constexpr auto kGrayDialog = Consecutive<32>(kAppGrayDialog);
constexpr auto kBlueDialog = Consecutive<32>(kAppBlueDialog);
constexpr auto kCyanDialog = Consecutive<32>(kAppCyanDialog);

}  // namespace

uint8_t ShadowAttribute(PaletteChoice choice) {
  return choice == PaletteChoice::kColor ? 0x08 : 0x07;
}

std::string StandardAppPalette(PaletteChoice choice) {
  switch (choice) {
    case PaletteChoice::kColor:
      // The length is passed because the table has zero entries, at which a plain C string would
      // end.
      return std::string(reinterpret_cast<const char*>(kColor), kAppPaletteSize);
    case PaletteChoice::kBlackWhite:
      return MonoPalette(0x07);
    case PaletteChoice::kMonochrome:
      return MonoPalette(0x07);
  }
  return std::string(reinterpret_cast<const char*>(kColor), kAppPaletteSize);
}

Palette WindowPalette(uint8_t base) {
  // An unknown base falls back to the blue window.
  const auto& p = base == kAppCyanWindow   ? kCyanWindow
                  : base == kAppGrayWindow ? kGrayWindow
                                           : kBlueWindow;
  return Palette(p.data(), p.size());
}

Palette DialogPalette(uint8_t base) {
  const auto& p = base == kAppBlueDialog   ? kBlueDialog
                  : base == kAppCyanDialog ? kCyanDialog
                                           : kGrayDialog;
  return Palette(p.data(), p.size());
}

}  // namespace tui
