/*
 * Draws a one-cell-wide bar and turns mouse, wheel and key input into a new value. Every change
 * goes through SetParams, which clamps, stores, redraws and tells the owner. IndicatorPos and
 * ValueAtPos convert between values and cells; PartAt uses the former to decide what a press hit,
 * and StepOf turns that part into a signed step. Callers may therefore ask for values beyond the
 * range without checking first.
 */
#include "tui/scroll_bar.h"

#include <algorithm>

#include "tui/group.h"
#include "tui/keys.h"

namespace tui {
namespace {

// Colours: track, arrows, indicator.
constexpr char kScrollBarPalette[] = {kDlgScrollBarPage, kDlgScrollBarControls,
                                      kDlgScrollBarControls};

constexpr uint8_t kTrack = 0xB1;      // ▒
constexpr uint8_t kIndicator = 0xFE;  // ■
constexpr uint8_t kUp = 0x1E;         // ▲
constexpr uint8_t kDown = 0x1F;       // ▼
constexpr uint8_t kLeft = 0x11;       // ◄
constexpr uint8_t kRight = 0x10;      // ►

}  // namespace

// The grow mode depends on the orientation, which vertical() derives from the size that the View
// constructor takes from bounds.
ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
  options_ |= kOfFirstClick;
  grow_mode_ =
      vertical() ? (kGfGrowLoX | kGfGrowHiX | kGfGrowHiY) : (kGfGrowLoY | kGfGrowHiX | kGfGrowHiY);
}

Palette ScrollBar::GetPalette() const {
  return Palette(kScrollBarPalette, sizeof kScrollBarPalette);
}

void ScrollBar::SetParams(int value, int min, int max, int page_step, int arrow_step) {
  // The range is repaired before the clamp because std::clamp requires min <= max.
  if (max < min) max = min;
  value = std::clamp(value, min, max);
  const bool changed = value != value_;
  value_ = value;
  min_ = min;
  max_ = max;
  page_step_ = page_step;
  arrow_step_ = arrow_step;
  DrawView();
  // Sent last, so an owner that reads the bar while handling the broadcast finds the new value,
  // range and steps. A call that leaves the value alone redraws without a broadcast.
  if (changed) Message(owner_, kEvBroadcast, kCmScrollBarChanged, this);
}

void ScrollBar::SetValue(int value) { SetParams(value, min_, max_, page_step_, arrow_step_); }

// A narrower range can move the value: with value 80, SetRange(0, 50) stores 50 and broadcasts the
// change.
void ScrollBar::SetRange(int min, int max) { SetParams(value_, min, max, page_step_, arrow_step_); }

void ScrollBar::SetStep(int page_step, int arrow_step) {
  SetParams(value_, min_, max_, page_step, arrow_step);
}

// Scales the value to the cells between the arrows, rounding to the nearest. With length 10, range
// 0 to 100 and value 50 this is 1 + (50 * 7 + 50) / 100 = 5. The product is formed in 64 bits so
// that a large range does not overflow it.
int ScrollBar::IndicatorPos() const {
  const int range = max_ - min_;
  // An empty range would divide by zero, and a bar shorter than 4 cells leaves the indicator no
  // room to move.
  if (range <= 0 || Length() < 4) return 1;
  return 1 + static_cast<int>((static_cast<int64_t>(value_ - min_) * (Length() - 3) + range / 2) /
                              range);
}

// The reverse scaling, used while dragging. It is not an exact inverse: with length 10 and range 0
// to 100, cell 5 gives (4 * 100 + 3) / 7 = 57, although value 50 is shown there too.
int ScrollBar::ValueAtPos(int pos) const {
  const int track = Length() - 3;
  if (track <= 0) return min_;
  // A drag beyond either end counts as the outermost track cell, which yields exactly min_ or
  // max_.
  pos = std::clamp(pos, 1, Length() - 2);
  return min_ +
         static_cast<int>((static_cast<int64_t>(pos - 1) * (max_ - min_) + track / 2) / track);
}

ScrollPart ScrollBar::PartAt(Point p) const {
  if (!GetExtent().Contains(p)) return ScrollPart::kNone;
  const int at = vertical() ? p.y : p.x;
  // The arrows are tested before the indicator because IndicatorPos returns 1 even on a bar of two
  // cells, where cell 1 is the forward arrow.
  if (at <= 0) return ScrollPart::kArrowBack;
  if (at >= Length() - 1) return ScrollPart::kArrowForward;
  const int ind = IndicatorPos();
  if (at < ind) return ScrollPart::kPageBack;
  if (at > ind) return ScrollPart::kPageForward;
  return ScrollPart::kIndicator;
}

int ScrollBar::StepOf(ScrollPart part) const {
  switch (part) {
    case ScrollPart::kArrowBack:
      return -arrow_step_;
    case ScrollPart::kArrowForward:
      return arrow_step_;
    case ScrollPart::kPageBack:
      return -page_step_;
    case ScrollPart::kPageForward:
      return page_step_;
    default:
      return 0;
  }
}

void ScrollBar::Draw(Canvas& c) {
  const uint8_t track = GetColor(1);
  const uint8_t arrows = GetColor(2);
  const uint8_t ind = GetColor(3);
  const int len = Length();
  for (int i = 0; i < len; ++i) {
    uint8_t ch = kTrack;
    uint8_t attr = track;
    if (i == 0) {
      ch = vertical() ? kUp : kLeft;
      attr = arrows;
    } else if (i == len - 1) {
      ch = vertical() ? kDown : kRight;
      attr = arrows;
    }
    if (vertical()) {
      c.Put(0, i, ch, attr);
    } else {
      c.Put(i, 0, ch, attr);
    }
  }
  // With fewer than three cells there is no track, and cell 1 would be the forward arrow or
  // outside the bar.
  if (len >= 3) {
    const int pos = IndicatorPos();
    if (vertical()) {
      c.Put(0, pos, kIndicator, ind);
    } else {
      c.Put(pos, 0, kIndicator, ind);
    }
  }
}

// Returns whether the key belongs to this orientation. A known key counts as handled even when the
// value already stands at the limit.
bool ScrollBar::HandleKey(uint16_t code) {
  if (vertical()) {
    switch (code) {
      case kKeyUp:
        SetValue(value_ - arrow_step_);
        return true;
      case kKeyDown:
        SetValue(value_ + arrow_step_);
        return true;
      case kKeyPageUp:
        SetValue(value_ - page_step_);
        return true;
      case kKeyPageDown:
        SetValue(value_ + page_step_);
        return true;
      case kKeyCtrlPageUp:
        SetValue(min_);
        return true;
      case kKeyCtrlPageDown:
        SetValue(max_);
        return true;
      default:
        return false;
    }
  }
  switch (code) {
    case kKeyLeft:
      SetValue(value_ - arrow_step_);
      return true;
    case kKeyRight:
      SetValue(value_ + arrow_step_);
      return true;
    case kKeyCtrlLeft:
      SetValue(value_ - page_step_);
      return true;
    case kKeyCtrlRight:
      SetValue(value_ + page_step_);
      return true;
    case kKeyHome:
      SetValue(min_);
      return true;
    case kKeyEnd:
      SetValue(max_);
      return true;
    default:
      return false;
  }
}

void ScrollBar::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case kEvMouseDown: {
      // The owner hears of the press before the value moves.
      Message(owner_, kEvBroadcast, kCmScrollBarClicked, this);
      const ScrollPart part = PartAt(MakeLocal(event.mouse.where));
      if (part == ScrollPart::kIndicator) {
        while (MouseEvent(event, kEvMouseMove | kEvMouseAuto)) {
          const Point p = MakeLocal(event.mouse.where);
          SetValue(ValueAtPos(vertical() ? p.y : p.x));
        }
      } else if (part != ScrollPart::kNone) {
        // The first step at once, then one per repeat while the button stays on that part.
        do {
          // The part is worked out again for each repeat, so paging stops when the indicator
          // reaches the mouse. With length 10, range 0 to 100, value 0 and page step 30, holding
          // cell 5 gives 30, then 60, which puts the indicator on cell 5.
          if (PartAt(MakeLocal(event.mouse.where)) == part) SetValue(value_ + StepOf(part));
        } while (MouseEvent(event, kEvMouseAuto));
      }
      ClearEvent(event);
      break;
    }
    // The wheel needs no focus; a positive count raises the value.
    case kEvMouseWheel:
      SetValue(value_ + event.mouse.wheel * arrow_step_);
      ClearEvent(event);
      break;
    case kEvKeyDown:
      // Other keys stay uncleared, so they remain available to whoever handles the event next.
      if (GetState(kSfFocused) && owner_ != nullptr && owner_->phase() == Phase::kFocused &&
          HandleKey(event.key.code)) {
        ClearEvent(event);
      }
      break;
    default:
      break;
  }
}

}  // namespace tui
