/*
 * Draws a push button and turns clicks, keys and default broadcasts into its command. TrackMouse
 * follows a mouse press to its end, HandleEvent decides on keys and broadcasts, and both end in
 * Press, which queues the command or broadcasts it to the owner. The default role passes between
 * buttons through grab and release broadcasts sent when the focus changes, so am_default_ can
 * differ from the flag given at construction.
 */
#include "tui/button.h"

#include <algorithm>

#include "tui/command_set.h"
#include "tui/group.h"
#include "tui/keys.h"

namespace tui {
namespace {

// Colours: normal, default, focused, disabled, hot letter, shadow.
constexpr char kButtonPalette[] = {kDlgButtonNormal,   kDlgButtonDefault,  kDlgButtonSelected,
                                   kDlgButtonDisabled, kDlgButtonShortcut, kDlgButtonShadow};

constexpr uint8_t kShadowTop = 0xDC;     // ▄ beside the first face row
constexpr uint8_t kShadowSide = 0xDB;    // █ beside further face rows
constexpr uint8_t kShadowBottom = 0xDF;  // ▀ under the face
constexpr uint8_t kMarkLeft = 0x10;      // ► marks the default or focused button without colour
constexpr uint8_t kMarkRight = 0x11;     // ◄

}  // namespace

Button::Button(const Rect& bounds, std::string_view title, uint16_t command, uint8_t flags)
    : View(bounds),
      title_(title),
      command_(command),
      flags_(flags),
      am_default_((flags & kBfDefault) != 0) {
  // Pre- and post-processing bring the button keys meant for other views, which its hot key needs
  // while the focus is elsewhere.
  options_ |= kOfSelectable | kOfFirstClick | kOfPreProcess | kOfPostProcess;
  // A button built outside the program knows no enabled commands yet: the program's broadcast
  // of its command set reaches the dialog when it runs, and greys the button then.
}

Palette Button::GetPalette() const { return Palette(kButtonPalette, sizeof kButtonPalette); }

void Button::Draw(Canvas& canvas) { DrawState(canvas, down_); }

void Button::DrawState(Canvas& c, bool down) {
  const int w = size_.x;
  const int h = std::max(1, size_.y);
  uint8_t face;
  if (GetState(kSfDisabled)) {
    face = GetColor(4);
  } else if (GetState(kSfFocused)) {
    face = GetColor(3);
  } else if (am_default_) {
    face = GetColor(2);
  } else {
    face = GetColor(1);
  }
  const uint8_t hot = GetState(kSfDisabled) ? face : GetColor(5);
  const uint8_t shadow = GetColor(6);
  // The face is one column narrower than the button; a pressed face moves onto its shadow.
  const int face_w = std::max(1, w - 1);
  const int face_x = down ? 1 : 0;
  const int face_rows = h > 1 ? h - 1 : 1;
  // Clears the whole extent first, so a face that moved leaves nothing of its old position or
  // shadow behind.
  c.Fill(GetExtent(), ' ', shadow);
  for (int y = 0; y < face_rows; ++y) {
    c.FillRow(face_x, y, face_w, ' ', face);
    if (!down && h > 1) c.Put(w - 1, y, y == 0 ? kShadowTop : kShadowSide, shadow);
  }
  if (!down && h > 1) c.FillRow(1, h - 1, w - 1, kShadowBottom, shadow);
  // For "O~K~" on a 10 by 2 button the face is 9 wide and the title 2, so it starts at (9 - 2) / 2
  // = 3. A title as wide as the face or wider starts at 0 and is limited to the face.
  const int len = CStrLen(title_);
  int x = (flags_ & kBfLeftJust) ? 1 : std::max(1, (face_w - len) / 2);
  if (len >= face_w) x = 0;
  const int y = (face_rows - 1) / 2;
  c.HotText(face_x + x, y, title_, face, hot, face_w - x);
  // The marks take the two outer face columns, so they appear only if the title leaves more than
  // two columns free.
  if (palette_choice() != PaletteChoice::kColor && (GetState(kSfFocused) || am_default_) &&
      face_w > len + 2) {
    c.Put(face_x, y, kMarkLeft, face);
    c.Put(face_x + face_w - 1, y, kMarkRight, face);
  }
}

void Button::Press() {
  // The broadcast reaches the owner within this call; the queued command is handled only when the
  // event is fetched later.
  if (flags_ & kBfBroadcast) {
    Message(owner_, kEvBroadcast, command_, this);
  } else {
    PutEvent(Event::Command(command_, this));
  }
}

void Button::MakeDefault(bool enable) {
  // A button with the default flag never grabs the role: it holds it already, or gets it back by
  // the release broadcast.
  if (flags_ & kBfDefault) return;
  Message(owner_, kEvBroadcast, enable ? kCmGrabDefault : kCmReleaseDefault, this);
  am_default_ = enable;
  DrawView();
}

void Button::TrackMouse(Event& event) {
  bool inside = true;
  down_ = true;
  DrawView();
  while (MouseEvent(event, kEvMouseMove | kEvMouseAuto)) {
    const bool now_inside = MouseInView(event.mouse.where);
    if (now_inside != inside) {
      inside = now_inside;
      down_ = inside;
      DrawView();
    }
  }
  down_ = false;
  DrawView();
  // Only a release over the button presses it, so dragging off before letting go cancels the
  // click.
  if (event.what == kEvMouseUp && MouseInView(event.mouse.where)) Press();
}

void Button::HandleEvent(Event& event) {
  if (event.what == kEvMouseDown) {
    if (GetState(kSfDisabled)) return;
    // Cancelling must stay possible while a line refuses to be left: the cancel button is
    // pressed without taking the focus (which would ask that line first).
    if (command_ != kCmCancel) View::HandleEvent(event);
    // The base handler may have used up the click, and then nothing is pressed.
    if (event.what == kEvNothing) return;
    TrackMouse(event);
    ClearEvent(event);
    return;
  }
  View::HandleEvent(event);
  switch (event.what) {
    case kEvKeyDown: {
      if (GetState(kSfDisabled)) return;
      const uint8_t hot = HotKeyChar(title_);
      const char alt = AltChar(event.key.code);
      // A plain letter counts only in the post-process phase, after the focused view had its
      // chance to take it as text.
      const bool plain_hot = owner_ != nullptr && owner_->phase() == Phase::kPostProcess &&
                             event.key.scan_code() == 0 && hot != 0 &&
                             UpperCp437(event.key.char_code()) == hot;
      const bool alt_hot = hot != 0 && alt != 0 && static_cast<uint8_t>(alt) == hot;
      const bool space = event.key.code == kKeySpace && GetState(kSfFocused) && owner_ != nullptr &&
                         owner_->phase() == Phase::kFocused;
      if (plain_hot || alt_hot || space) {
        Press();
        ClearEvent(event);
      }
      break;
    }
    case kEvBroadcast:
      switch (event.message.command) {
        case kCmDefault:
          if (am_default_ && !GetState(kSfDisabled)) {
            Press();
            ClearEvent(event);
          }
          break;
        case kCmGrabDefault:
        case kCmReleaseDefault:
          // The flagged button yields on a grab and resumes on a release; it ignores broadcasts it
          // sent itself.
          if ((flags_ & kBfDefault) && event.message.info != this) {
            am_default_ = event.message.command == kCmReleaseDefault;
            DrawView();
          }
          break;
        case kCmCommandSetChanged:
        case kCmFollowCommandSet:
          // Equal values mean a mismatch: disabled with an enabled command, or the reverse. The
          // event stays uncleared for other listeners.
          if (GetState(kSfDisabled) == CommandEnabled(command_)) {
            SetState(kSfDisabled, !CommandEnabled(command_));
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

void Button::SetState(uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & kSfFocused) MakeDefault(enable);
  if (flag & (kSfSelected | kSfActive | kSfDisabled)) DrawView();
}

}  // namespace tui
