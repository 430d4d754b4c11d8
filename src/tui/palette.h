// Palettes: a view names its colours by index into its own palette, whose entries are indexes into
// its owner's palette, and so on up to the application palette, whose entries are attribute bytes.
// The application palette's index layout is fixed (stored palettes in settings files rely on it):
//   1        desktop
//   2 - 7    menus and status line: normal, disabled, shortcut, selected, selected disabled,
//            selected shortcut
//   8 - 15   blue windows, 16 - 23 cyan windows, 24 - 31 gray windows (WindowColor order)
//   32 - 63  gray dialogs, 64 - 95 blue dialogs, 96 - 127 cyan dialogs (DialogColor order)
//   128 -    the application's own entries
#ifndef FRISTWARTE_TUI_PALETTE_H_
#define FRISTWARTE_TUI_PALETTE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

// A palette: byte i (0-based) is the entry for colour index i + 1. An empty palette passes the
// index on to the owner unchanged.
using Palette = std::string_view;

constexpr uint8_t kErrorAttribute = 0xCF;  // shown for an index that a palette lacks

// Application palette indexes.
enum AppColor : uint8_t {
  kAppDesktop = 1,
  kAppMenuNormal = 2,
  kAppMenuDisabled = 3,
  kAppMenuShortcut = 4,
  kAppMenuSelected = 5,
  kAppMenuSelectedDisabled = 6,
  kAppMenuSelectedShortcut = 7,
  kAppBlueWindow = 8,
  kAppCyanWindow = 16,
  kAppGrayWindow = 24,
  kAppGrayDialog = 32,
  kAppBlueDialog = 64,
  kAppCyanDialog = 96,
};
constexpr int kAppPaletteSize = 127;

// Indexes into a window's palette (and the first five of a dialog's).
enum WindowColor : uint8_t {
  kWinFramePassive = 1,
  kWinFrameActive = 2,
  kWinFrameIcons = 3,
  kWinScrollBarPage = 4,
  kWinScrollBarControls = 5,
  kWinScrollerNormal = 6,
  kWinScrollerSelected = 7,
  kWinReserved = 8,
};

// Indexes into a dialog's palette: what the controls of a dialog map their colours to.
enum DialogColor : uint8_t {
  kDlgFramePassive = 1,
  kDlgFrameActive = 2,
  kDlgFrameIcons = 3,
  kDlgScrollBarPage = 4,
  kDlgScrollBarControls = 5,
  kDlgStaticText = 6,
  kDlgLabelNormal = 7,
  kDlgLabelSelected = 8,
  kDlgLabelShortcut = 9,
  kDlgButtonNormal = 10,
  kDlgButtonDefault = 11,
  kDlgButtonSelected = 12,
  kDlgButtonDisabled = 13,
  kDlgButtonShortcut = 14,
  kDlgButtonShadow = 15,
  kDlgClusterNormal = 16,
  kDlgClusterSelected = 17,
  kDlgClusterShortcut = 18,
  kDlgInputNormal = 19,
  kDlgInputSelected = 20,
  kDlgInputArrows = 21,
  kDlgHistoryButton = 22,
  kDlgHistorySides = 23,
  kDlgHistoryBarPage = 24,
  kDlgHistoryBarIcons = 25,
  kDlgListNormal = 26,
  kDlgListFocused = 27,
  kDlgListSelected = 28,
  kDlgListDivider = 29,
  kDlgInfoPane = 30,
  kDlgClusterDisabled = 31,
  kDlgReserved = 32,
};

enum class PaletteChoice { kColor, kBlackWhite, kMonochrome };

// The standard application palette (127 entries) of a choice.
std::string StandardAppPalette(PaletteChoice choice);

// Palettes of windows and dialogs: 8 or 32 consecutive application indexes from the base.
Palette WindowPalette(uint8_t base);  // base kAppBlueWindow, kAppCyanWindow or kAppGrayWindow
Palette DialogPalette(uint8_t base);  // base kAppGrayDialog, kAppBlueDialog or kAppCyanDialog

// The attribute of a shadow beside windows: dark gray in colour, normal in the monochrome modes.
uint8_t ShadowAttribute(PaletteChoice choice);

}  // namespace tui

#endif  // FRISTWARTE_TUI_PALETTE_H_
