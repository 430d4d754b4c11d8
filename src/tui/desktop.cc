/*
 * Keeps a background view beneath the windows and rotates the windows above it on the next and
 * previous commands. The background is owned by the group like any other child; background_ only
 * remembers which one it is, so that the rotation can skip it.
 */
#include "tui/desktop.h"

namespace tui {

Background::Background(const Rect& bounds, uint8_t pattern) : View(bounds), pattern_(pattern) {
  grow_mode_ = kGfGrowHiX | kGfGrowHiY;
}

Palette Background::GetPalette() const { return Palette("\x01", 1); }

void Background::Draw(Canvas& canvas) { canvas.Fill(GetExtent(), pattern_, GetColor(1)); }

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  grow_mode_ = kGfGrowHiX | kGfGrowHiY;
  options_ |= kOfSelectable;
  ReplaceBackground(std::make_unique<Background>(GetExtent()));
}

std::unique_ptr<View> Desktop::ReplaceBackground(std::unique_ptr<View> background) {
  std::unique_ptr<View> old;
  if (background_ != nullptr) old = Remove(background_);
  // Taken before the move below empties the pointer. A null argument leaves the desktop without a
  // background.
  background_ = background.get();
  if (background_ != nullptr) InsertBefore(std::move(background), First());
  return old;
}

void Desktop::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (event.what != kEvCommand) return;
  if (event.message.command != kCmNext && event.message.command != kCmPrev) return;
  // Windows in drawing order, bottom first; the current one is on top.
  std::vector<View*> windows;
  for (View* v : z_order()) {
    if (v != background_ && (v->options() & kOfSelectable) && v->GetState(kSfVisible) &&
        !v->GetState(kSfDisabled)) {
      windows.push_back(v);
    }
  }
  const bool next = event.message.command == kCmNext;
  // Cleared before the count is tested, so the command is used up even when there is nothing to
  // rotate.
  ClearEvent(event);
  if (windows.size() < 2) return;
  // With A, B, C from bottom to top, next focuses A. Previous focuses B and, only if B accepts the
  // focus, moves C to just above the background, giving C, A, B.
  if (next) {
    windows.front()->Focus();
  } else if (windows[windows.size() - 2]->Focus()) {
    SendToBack(windows.back(), background_);
  }
}

}  // namespace tui
