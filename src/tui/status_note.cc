/*
 * Lays a one-row view over the application's bottom row for as long as a StatusNote lives; the
 * note keeps a plain pointer to the inserted line and has the application remove it at the end.
 */
#include "tui/status_note.h"

#include "tui/program.h"

namespace tui {
namespace {

// The status line's normal colour.
constexpr char kNotePalette[] = {kAppMenuNormal};

}  // namespace

StatusNoteLine::StatusNoteLine(const Rect& bounds, std::string_view text)
    : View(bounds), text_(text) {}

Palette StatusNoteLine::GetPalette() const { return Palette(kNotePalette, sizeof kNotePalette); }

void StatusNoteLine::Draw(Canvas& c) {
  const uint8_t color = GetColor(1);
  c.Fill(GetExtent(), ' ', color);
  c.Text(1, 0, text_, color, size_.x - 1);
}

StatusNote::StatusNote(std::string_view text) {
  Program* app = TheProgram();
  if (app == nullptr) return;
  const Rect r = app->GetExtent();
  // On a 25-row screen this is row 24, across the full width.
  line_ = app->Insert(std::make_unique<StatusNoteLine>(Rect(0, r.b.y - 1, r.b.x, r.b.y), text));
  app->UpdateScreen();
}

StatusNote::~StatusNote() {
  Program* app = TheProgram();
  if (line_ != nullptr && app != nullptr) app->Remove(line_);
}

}  // namespace tui
