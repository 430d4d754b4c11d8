/*
 * Carries the desktop's settings between a DesktopSettings and the running program. Applying sets
 * the background pattern first, then, only if the settings are marked as stored, the mouse,
 * palette and screen mode, and ends with one redraw. Capturing reads values back from the program,
 * sets that mark and saves the file.
 */
#include "shell/desktop_settings.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/console.h"
#include "shell/pattern_background.h"
#include "shell/settings_blocks.h"

namespace shell {
void ReplacePattern(tui::Program& app, std::string_view pattern) {
  tui::Desktop* desktop = app.desktop();
  if (desktop == nullptr) return;
  // Read before the old background is replaced, so the new one covers the same area.
  const tui::Rect bounds =
      desktop->background() != nullptr ? desktop->background()->GetBounds() : desktop->GetExtent();
  desktop->ReplaceBackground(std::make_unique<PatternBackground>(bounds, pattern));
  desktop->DrawView();
}

void ApplyDesktopSettings(tui::Program& app, const DesktopSettings& s, platform::Console& console) {
  // A stored length beyond the capacity would read past the pattern's bytes.
  const uint16_t length = std::min<uint16_t>(s.PatternLength(), DesktopSettings::kPatternCapacity);
  if (length != 0) {
    ReplacePattern(app, std::string_view(reinterpret_cast<const char*>(s.Pattern()), length));
  } else {
    // The literal is split because "\x07De" would be read as one hex escape. The old background
    // stays.
    console.Write(
        "\x07"
        "Desktopfehler->Hintergrund");
    console.Flush();
  }
  if (s.Stored()) {
    app.set_mouse_buttons_swapped(s.MouseSwapped());
    app.set_double_click_ticks(s.DoubleClickTicks());
    // The stored palette replaces the entries it holds; a shorter one (from an edited file)
    // leaves the rest as they are.
    const divers::Text palette = s.Palette();
    std::string& current = app.palette();
    const std::string_view stored = palette.view();
    // The palette keeps its length: 10 stored entries replace the first 10, and surplus ones are
    // cut off.
    current.replace(0, std::min(stored.size(), current.size()), stored.substr(0, current.size()));
    app.SetScreenMode(s.ScreenMode());
  }
  app.Redraw();
}

persistence::Status CaptureDesktopSettings(const tui::Program& app, DesktopSettings& s,
                                           persistence::SettingsFile& file) {
  s.SetMouseSwapped(app.mouse_buttons_swapped());
  s.SetDoubleClickTicks(static_cast<uint16_t>(app.double_click_ticks()));
  s.SetPalette(divers::Text(app.palette()));
  if (const tui::Desktop* desktop = app.desktop()) {
    // With no background or one of another kind, s keeps its pattern.
    if (const auto* background = dynamic_cast<const PatternBackground*>(desktop->background())) {
      s.SetPattern(background->Pattern());
    }
  }
  s.SetStored(true);
  return file.Save(&s);
}

}  // namespace shell
