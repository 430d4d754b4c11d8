/*
 * Draws a window's frame and turns presses, keys and commands into moving, sizing, zooming,
 * closing and tabbing; a dialog adds its answers to Esc, Enter and the closing commands. Geometry
 * changes go through Locate, which calls back into ChangeBounds, where own_size_ records the size
 * the window wants. FitInto raises fitting_ around its Locate call, so that being squeezed does
 * not overwrite that size. Dragging runs a nested event loop until the button is released or the
 * move is ended by a key.
 */
#include "tui/window.h"

#include <algorithm>
#include <cstdint>

#include "tui/keys.h"

namespace tui {
namespace {

// Frame characters: corners, horizontal, vertical.
struct FrameChars {
  uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr FrameChars kDouble = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr FrameChars kSingle = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};

constexpr uint8_t kCloseIcon = 0xFE;   // ■
constexpr uint8_t kZoomIcon = 0x18;    // ↑
constexpr uint8_t kUnzoomIcon = 0x12;  // ↕

// A moved window keeps its title line within the owner's lines and two columns in view.
Rect KeepReachable(Rect r, Point limit) {
  // With a limit of 80 by 25 the title row stays in rows 0 to 24. A window dragged to x = 90 comes
  // back to 78, and one whose right edge is at -3 is moved by 5 to end at 2.
  if (r.a.y < 0) r = r.Moved(0, -r.a.y);
  if (r.a.y > limit.y - 1) r = r.Moved(0, limit.y - 1 - r.a.y);
  if (r.b.x < 2) r = r.Moved(2 - r.b.x, 0);
  if (r.a.x > limit.x - 2) r = r.Moved(limit.x - 2 - r.a.x, 0);
  return r;
}

// A sized window's lower right corner goes no further out than the owner's extent (or than it
// was before, when the window already reached beyond).
Point LimitCorner(Point corner, Point before, Point limit) {
  // With a limit of 80, a corner that stood at 70 can go out to 80; one that stood at 85 can stay
  // there but not reach 86.
  return {std::min(corner.x, std::max(before.x, limit.x)),
          std::min(corner.y, std::max(before.y, limit.y))};
}

}  // namespace

Window::Window(const Rect& bounds, std::string_view title, int number)
    : Group(bounds), title_(title), number_(number) {
  state_ |= kSfShadow;
  options_ |= kOfSelectable | kOfTopSelect;
  grow_mode_ = kGfGrowAll | kGfGrowRel;
  // Gives Zoom a rectangle to return to if the window fills its owner before any zoom has stored
  // one.
  zoom_rect_ = bounds;
  own_size_ = size_;
}

void Window::ChangeBounds(const Rect& bounds) {
  if (!fitting_) own_size_ = {bounds.width(), bounds.height()};
  Group::ChangeBounds(bounds);
}

void Window::OwnerResized(Point, const Rect& window_area) { FitInto(window_area); }

// The size is worked out from own_size_, not from the current size, so a squeezed window grows
// back: one that wants 60 columns gets 40 in an area 40 wide and 60 again when the area is 80
// wide. The position changes only as far as needed to lie within the area.
void Window::FitInto(const Rect& area) {
  const int w = std::min(own_size_.x, area.width());
  const int h = std::min(own_size_.y, area.height());
  const int x = std::clamp(origin_.x, area.a.x, std::max(area.a.x, area.b.x - w));
  const int y = std::clamp(origin_.y, area.a.y, std::max(area.a.y, area.b.y - h));
  fitting_ = true;
  Locate(Rect(x, y, x + w, y + h));
  fitting_ = false;
}

void Window::set_title(std::string_view title) {
  title_ = std::string(title);
  DrawView();
}

Palette Window::GetPalette() const { return WindowPalette(palette_base_); }

void Window::SizeLimits(Point* min, Point* max) const {
  View::SizeLimits(min, max);
  *min = {16, 6};
}

void Window::SetState(uint16_t flag, bool enable) {
  Group::SetState(flag, enable);
  // The active flag follows selection. The nested call carries kSfActive alone, so it does not
  // come back through this branch.
  if ((flag & kSfSelected) && owner_ != nullptr) SetState(kSfActive, enable);
}

void Window::DrawFrame(Canvas& c) {
  const bool active = GetState(kSfActive) || GetState(kSfModal);
  const bool dragging = GetState(kSfDragging);
  const FrameChars& f = active && !dragging ? kDouble : kSingle;
  const uint8_t frame = GetColor(active ? kWinFrameActive : kWinFramePassive);
  const uint8_t icons = GetColor(kWinFrameIcons);
  const int w = size_.x;
  const int h = size_.y;
  c.Fill(GetExtent(), ' ', GetColor(kWinFramePassive));
  c.FillRow(1, 0, w - 2, f.horizontal, frame);
  c.FillRow(1, h - 1, w - 2, f.horizontal, frame);
  for (int y = 1; y < h - 1; ++y) {
    c.Put(0, y, f.vertical, frame);
    c.Put(w - 1, y, f.vertical, frame);
  }
  c.Put(0, 0, f.top_left, frame);
  c.Put(w - 1, 0, f.top_right, frame);
  c.Put(0, h - 1, f.bottom_left, frame);
  c.Put(w - 1, h - 1, f.bottom_right, frame);

  // right_free is the last free column of the title row and left_free the first. In a 40-column
  // active window with zoom icon, number and close icon, the number lands in column 33, right_free
  // ends at 32 and left_free at 5, which leaves room for 25 title characters.
  int right_free = w - 2;
  if (active && (flags_ & kWfZoom)) {
    // Zoom makes the same comparison, so the icon shows which way the next zoom goes.
    const bool zoomed = owner_ != nullptr && GetBounds() == owner_->GetExtent();
    c.Put(w - 5, 0, '[', frame);
    c.Put(w - 4, 0, zoomed ? kUnzoomIcon : kZoomIcon, icons);
    c.Put(w - 3, 0, ']', frame);
    right_free = w - 6;
  }
  // There is one column for the number, so only 1 to 9 are shown.
  if (number_ > 0 && number_ < 10) {
    c.Put(right_free - 1, 0, static_cast<uint8_t>('0' + number_), frame);
    right_free -= 2;
  }
  int left_free = 1;
  if (active && (flags_ & kWfClose)) {
    c.Put(2, 0, '[', frame);
    c.Put(3, 0, kCloseIcon, icons);
    c.Put(4, 0, ']', frame);
    left_free = 5;
  }
  if (!title_.empty()) {
    const int room = right_free - left_free - 2;
    if (room > 0) {
      const int len = std::min<int>(static_cast<int>(title_.size()), room);
      int x = (w - len - 2) / 2;
      if (x < left_free) x = left_free;
      c.Put(x, 0, ' ', frame);
      c.Text(x + 1, 0, std::string_view(title_).substr(0, len), frame);
      c.Put(x + 1 + len, 0, ' ', frame);
    }
  }
  if (active && (flags_ & kWfGrow)) {
    c.Put(w - 2, h - 1, f.horizontal, icons);
    c.Put(w - 1, h - 1, f.bottom_right, icons);
  }
}

void Window::Draw(Canvas& canvas) {
  DrawFrame(canvas);
  if (size_.x < own_size_.x || size_.y < own_size_.y) {
    // Squeezed into a smaller screen, the views laid out for the window's own size are cut at
    // the frame, which stays whole.
    Canvas inner = canvas.Clipped(Rect(1, 1, size_.x - 1, size_.y - 1));
    DrawSubViews(inner);
    return;
  }
  DrawSubViews(canvas);
}

void Window::HandleEvent(Event& event) {
  if (event.what == kEvMouseDown && MouseInView(event.mouse.where)) {
    const Point p = MakeLocal(event.mouse.where);
    // Taken before Focus can change it: the press that activates a window must not also close,
    // zoom or drag it.
    const bool active = GetState(kSfActive) || GetState(kSfModal);
    if (!GetState(kSfSelected) && !GetState(kSfModal)) {
      Focus();
    }
    if (p.y == 0 && active) {
      if ((flags_ & kWfClose) && p.x >= 2 && p.x <= 4) {
        // The press is followed to its release, so the user can still call off closing by moving
        // away from the icon. The wait also ends when input runs out, and the test for kEvMouseUp
        // below keeps that from closing the window.
        while (MouseEvent(event, kEvMouseMove)) {
        }
        const Point q = MakeLocal(event.mouse.where);
        const bool close = event.what == kEvMouseUp && q.y == 0 && q.x >= 2 && q.x <= 4;
        ClearEvent(event);
        // Closing may destroy this window: nothing of it is used afterwards.
        if (close) Close();
        return;
      }
      if ((flags_ & kWfZoom) && (p.x >= size_.x - 5 && p.x <= size_.x - 3)) {
        Zoom();
        ClearEvent(event);
        return;
      }
      if (event.mouse.double_click && (flags_ & kWfZoom)) {
        Zoom();
        ClearEvent(event);
        return;
      }
      if (flags_ & kWfMove) {
        DragWithMouse(event, Drag::kMove);
        ClearEvent(event);
        return;
      }
    }
    if (active && (flags_ & kWfGrow) && p.y == size_.y - 1 && p.x >= size_.x - 2) {
      DragWithMouse(event, Drag::kResize);
      ClearEvent(event);
      return;
    }
  }
  // The views inside go first; an event they have cleared is kEvNothing by now and matches none of
  // the branches below.
  Group::HandleEvent(event);
  if (event.what == kEvCommand) {
    switch (event.message.command) {
      case kCmResize:
        if (flags_ & (kWfMove | kWfGrow)) {
          MoveWithKeyboard();
          ClearEvent(event);
        }
        break;
      case kCmClose:
        // The info can name the window that is meant; nullptr means whichever window the command
        // reaches.
        if ((flags_ & kWfClose) && (event.message.info == nullptr || event.message.info == this)) {
          // Cleared before Close, which may destroy the window; afterwards no member function
          // could be called.
          ClearEvent(event);
          Close();
        }
        break;
      case kCmZoom:
        if ((flags_ & kWfZoom) && (event.message.info == nullptr || event.message.info == this)) {
          Zoom();
          ClearEvent(event);
        }
        break;
      default:
        break;
    }
  } else if (event.what == kEvKeyDown) {
    if (event.key.code == kKeyTab) {
      SelectNext(TabOrder::kForwards);
      ClearEvent(event);
    } else if (event.key.code == kKeyShiftTab) {
      SelectNext(TabOrder::kBackwards);
      ClearEvent(event);
    }
  } else if (event.what == kEvBroadcast && event.message.command == kCmSelectWindowNum) {
    // Here info carries the window number itself, cast to a pointer, and must not be dereferenced.
    if (number_ > 0 && reinterpret_cast<intptr_t>(event.message.info) == number_ &&
        (options_ & kOfSelectable)) {
      Focus();
      ClearEvent(event);
    }
  }
}

void Window::Close() {
  if (!Valid(kCmClose)) return;
  // A modal window is still inside its own loop, so it ends that loop instead of being removed
  // from under it.
  if (GetState(kSfModal)) {
    EndModal(kCmCancel);
    return;
  }
  if (owner_ != nullptr) owner_->Remove(this);  // destroys this window
}

void Window::Zoom() {
  if (owner_ == nullptr) return;
  const Rect full = owner_->GetExtent();
  if (GetBounds() != full) {
    // Stored on the way to full size only, so zooming back returns to the place the window had
    // last.
    zoom_rect_ = GetBounds();
    Locate(full);
  } else {
    Locate(zoom_rect_);
  }
}

void Window::DragWithMouse(Event& event, Drag drag) {
  const Point start = event.mouse.where;
  const Rect from = GetBounds();
  SetState(kSfDragging, true);
  while (MouseEvent(event, kEvMouseMove | kEvMouseAuto)) {
    // The offset is measured from the start of the drag and applied to the starting bounds, not
    // added up step by step. A window held back by a limit therefore lines up with the pointer
    // again once the pointer returns.
    const Point d = event.mouse.where - start;
    Rect r = from;
    if (drag == Drag::kResize) {
      r.b = r.b + d;
      if (owner_ != nullptr) r.b = LimitCorner(r.b, from.b, owner_->size());
    } else {
      r = from.Moved(d.x, d.y);
      if (owner_ != nullptr) r = KeepReachable(r, owner_->size());
    }
    Locate(r);
  }
  SetState(kSfDragging, false);
}

void Window::MoveWithKeyboard() {
  SetState(kSfDragging, true);
  const Rect saved = GetBounds();
  for (;;) {
    Event e;
    GetEvent(e);
    // This must come before the key test: after the end of input no key arrives, and the continue
    // below would repeat forever. The window then stays where it was last moved, as with Enter,
    // while Esc puts back the saved bounds.
    if (InputEnded()) break;
    if (e.what != kEvKeyDown) continue;
    Rect r = GetBounds();
    const bool shift = (e.key.shift & kShiftAny) != 0;
    int dx = 0, dy = 0;
    switch (e.key.code) {
      case kKeyLeft:
        dx = -1;
        break;
      case kKeyRight:
        dx = 1;
        break;
      case kKeyUp:
        dy = -1;
        break;
      case kKeyDown:
        dy = 1;
        break;
      case kKeyEnter:
        SetState(kSfDragging, false);
        return;
      case kKeyEsc:
        Locate(saved);
        SetState(kSfDragging, false);
        return;
      default:
        break;
    }
    // Shift with an arrow key sizes the window. If it cannot grow but can move, the same keys move
    // it instead.
    if (shift && (flags_ & kWfGrow)) {
      r.b = r.b + Point{dx, dy};
      if (owner_ != nullptr) r.b = LimitCorner(r.b, GetBounds().b, owner_->size());
    } else if (flags_ & kWfMove) {
      r = r.Moved(dx, dy);
      if (owner_ != nullptr) r = KeepReachable(r, owner_->size());
    }
    Locate(r);
  }
  SetState(kSfDragging, false);
}

Dialog::Dialog(const Rect& bounds, std::string_view title) : Window(bounds, title, kWnNoNumber) {
  set_flags(kWfMove | kWfClose);
  grow_mode_ = 0;
}

Palette Dialog::GetPalette() const { return DialogPalette(dialog_base_); }

void Dialog::HandleEvent(Event& event) {
  // The window and its views see the event first, so Esc and Enter have an effect here only when
  // none of them has used the key.
  Window::HandleEvent(event);
  switch (event.what) {
    case kEvKeyDown:
      if (event.key.code == kKeyEsc) {
        ClearEvent(event);
        // Posted as a command, not ended on the spot, so that Esc takes the same way out as any
        // other kCmCancel.
        PutEvent(Event::Command(kCmCancel));
      } else if (event.key.code == kKeyEnter) {
        ClearEvent(event);
        Event b = Event::Broadcast(kCmDefault);
        // Passing the broadcast through the whole handler takes it to Window and Group like an
        // event from outside.
        HandleEvent(b);
      }
      break;
    case kEvCommand:
      switch (event.message.command) {
        case kCmOK:
        case kCmCancel:
        case kCmYes:
        case kCmNo:
          // A dialog that is not modal leaves these commands uncleared. In a modal one the command
          // is used up even if Valid refuses it, and the dialog stays open.
          if (GetState(kSfModal)) {
            const uint16_t command = event.message.command;
            ClearEvent(event);
            if (Valid(command)) EndModal(command);
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

bool Dialog::Valid(uint16_t command) {
  // Cancelling skips the checks of the views inside; otherwise a field with an unacceptable text
  // could keep the user from leaving.
  if (command == kCmCancel) return true;
  return Group::Valid(command);
}

void Dialog::Close() {
  // Unlike Window::Close, this makes no Valid(kCmClose) check for a modal dialog: the close icon
  // acts as Cancel, and HandleEvent ends the loop when the posted command arrives.
  if (GetState(kSfModal)) {
    Event e = Event::Command(kCmCancel);
    PutEvent(e);
    return;
  }
  Window::Close();
}

}  // namespace tui
