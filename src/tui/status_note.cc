/*
 * The note puts a line view on top of its host's views, which then own it, and keeps only a plain
 * pointer for the destructor to remove it by.
 */
#include "tui/status_note.h"

#include <memory>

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
  // Text starts in column 1, leaving one column less than the width.
  c.Text(1, 0, text_, color, size_.x - 1);
}

StatusNote::StatusNote(DialogHost& host, std::string_view text)
    : host_(host),
      line_(host.ShowOnTop(std::make_unique<StatusNoteLine>(host.StatusLineRow(), text))) {}

StatusNote::~StatusNote() { host_.RemoveFromTop(line_); }

}  // namespace tui
