/*
 * Shows one help topic at a time in a scrollable window and moves between topics along their
 * cross-references. Show is the one place that loads a topic: it resets the selection and scroll
 * position, sets up the scroll bars and redraws, while SwitchTo first records the old context for
 * the way back. Keys and the wheel go through ScrollTo, which passes the new position on to the
 * bars; changes made on the bars come back as broadcasts. Drawing and mouse hits both convert
 * between view and text with the scroll offset delta_ and the margin.
 */
#include "tui/help_window.h"

#include <algorithm>

#include "tui/group.h"
#include "tui/keys.h"

namespace tui {
namespace {

// The viewer's colours in its window's palette: text, cross-reference, chosen cross-reference.
constexpr char kViewerPalette[] = {6, 7, 8};
// Maps the window's colours 1 to 8 to the application palette's entries 128 to 135. The viewer's
// text colour, for example, is 1 in its own palette, 6 here and 133 in the application's. The
// casts are needed because values from 128 up do not fit a signed char without narrowing.
constexpr char kHelpWindowPalette[] = {
    static_cast<char>(kAppHelpColors),     static_cast<char>(kAppHelpColors + 1),
    static_cast<char>(kAppHelpColors + 2), static_cast<char>(kAppHelpColors + 3),
    static_cast<char>(kAppHelpColors + 4), static_cast<char>(kAppHelpColors + 5),
    static_cast<char>(kAppHelpColors + 6), static_cast<char>(kAppHelpColors + 7)};
constexpr int kMargin = 1;  // the text starts one column in

std::string WindowTitle(const HelpTopic* topic) {
  return topic != nullptr && !topic->title.empty() ? topic->title : "Hilfe";
}

}  // namespace

// The bytes stand in the order of entries 128 to 135. Choices other than kColor share the second
// set. None of the bytes may be zero, as the conversion from a literal to a string would stop
// there.
std::string HelpPaletteEntries(PaletteChoice choice) {
  if (choice == PaletteChoice::kColor) return "\x37\x3F\x3A\x13\x13\x30\x3E\x1E";
  return "\x07\x0F\x07\x70\x70\x07\x0F\x70";
}

// Show comes last because it needs the file, the bars and the size. The viewer has no owner yet at
// this point, so the window sets its title itself afterwards.
HelpViewer::HelpViewer(const Rect& bounds, ScrollBar* h_bar, ScrollBar* v_bar, const HelpFile* file,
                       uint16_t context)
    : View(bounds), file_(file), h_bar_(h_bar), v_bar_(v_bar) {
  options_ |= kOfSelectable | kOfFirstClick;
  grow_mode_ = kGfGrowHiX | kGfGrowHiY;
  event_mask_ |= kEvBroadcast | kEvMouseWheel;
  Show(context);
}

Palette HelpViewer::GetPalette() const { return Palette(kViewerPalette, sizeof kViewerPalette); }

// The empty list is static so that the returned reference stays valid when there is no topic.
const std::vector<HelpCrossRef>& HelpViewer::refs() const {
  static const std::vector<HelpCrossRef> kNone;
  return topic_ != nullptr ? topic_->refs : kNone;
}

// Leaves history_ alone, so that Backspace can use it without recording the step back. An unknown
// context still gets one line of text, but no references and therefore selection -1.
void HelpViewer::Show(uint16_t context) {
  context_ = context;
  topic_ = file_ != nullptr ? file_->Find(context) : nullptr;
  lines_ = topic_ != nullptr ? topic_->lines : std::vector<std::string>{kNoHelpText};
  selected_ = refs().empty() ? -1 : 0;
  delta_ = {0, 0};
  int widest = 0;
  for (const std::string& l : lines_) widest = std::max(widest, static_cast<int>(l.size()));
  if (v_bar_ != nullptr) {
    // The highest value is the top line that leaves the last line in the bottom row: 40 lines in
    // 18 rows give 22. The page step of 17 keeps one line in sight.
    v_bar_->SetParams(0, 0, std::max(0, static_cast<int>(lines_.size()) - size_.y),
                      std::max(1, size_.y - 1), 1);
  }
  if (h_bar_ != nullptr) {
    h_bar_->SetParams(0, 0, std::max(0, widest + kMargin - size_.x), std::max(1, size_.x - 1), 1);
  }
  if (auto* w = dynamic_cast<Window*>(owner_)) w->set_title(WindowTitle(topic_));
  DrawView();
}

void HelpViewer::SwitchTo(uint16_t context) {
  // The old context has to be saved before Show overwrites context_.
  history_.push_back(context_);
  Show(context);
}

// y is limited at both ends, so callers may pass values past the end; x is limited only at 0, and
// its upper end is up to the caller.
void HelpViewer::ScrollTo(int x, int y) {
  const int max_y = std::max(0, static_cast<int>(lines_.size()) - size_.y);
  delta_ = {std::max(0, x), std::clamp(y, 0, max_y)};
  if (v_bar_ != nullptr) v_bar_->SetValue(delta_.y);
  if (h_bar_ != nullptr) h_bar_->SetValue(delta_.x);
  DrawView();
}

void HelpViewer::SelectRef(int index) {
  const int n = static_cast<int>(refs().size());
  if (n == 0) return;
  // Wraps at both ends, since % keeps the sign of a negative index: with two references, -1
  // becomes (-1 + 2) % 2 = 1. The return above also avoids a division by zero.
  selected_ = ((index % n) + n) % n;
  const HelpCrossRef& r = refs()[static_cast<size_t>(selected_)];
  int y = delta_.y;
  if (r.line < y) y = r.line;
  if (r.line >= y + size_.y) y = r.line - size_.y + 1;
  int x = delta_.x;
  if (r.column + kMargin < x) x = r.column + kMargin;
  // Scrolls right until the end fits: column 80 and length 6 in a view 76 wide give 80 + 6 + 1 -
  // 76 = 11. For a reference wider than the view, the end wins over the start.
  if (r.column + r.length + kMargin > x + size_.x) x = r.column + r.length + kMargin - size_.x;
  ScrollTo(x, y);
}

// Undoes the offsets of Draw: adds the scroll position and takes off the margin. The end column is
// exclusive, so a reference at 16 with length 6 is hit from 16 to 21.
int HelpViewer::RefAt(Point p) const {
  const int line = p.y + delta_.y;
  const int column = p.x + delta_.x - kMargin;
  for (size_t i = 0; i < refs().size(); ++i) {
    const HelpCrossRef& r = refs()[i];
    if (r.line == line && column >= r.column && column < r.column + r.length) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void HelpViewer::Draw(Canvas& c) {
  const uint8_t normal = GetColor(1);
  const uint8_t ref = GetColor(2);
  const uint8_t chosen = GetColor(3);
  c.Fill(GetExtent(), ' ', normal);
  for (int y = 0; y < size_.y; ++y) {
    const int line = y + delta_.y;
    if (line >= static_cast<int>(lines_.size())) break;
    const std::string& text = lines_[static_cast<size_t>(line)];
    for (int x = 0; x < size_.x; ++x) {
      const int column = x + delta_.x - kMargin;
      if (column < 0 || column >= static_cast<int>(text.size())) continue;
      // CP437 characters from 0x80 up would be negative where char is signed, hence the cast.
      c.Put(x, y, static_cast<uint8_t>(text[static_cast<size_t>(column)]), normal);
    }
  }
  // The references change attributes only and have to come after the text, which would otherwise
  // paint them over in the normal colour.
  for (size_t i = 0; i < refs().size(); ++i) {
    const HelpCrossRef& r = refs()[i];
    const uint8_t color = static_cast<int>(i) == selected_ ? chosen : ref;
    for (int k = 0; k < r.length; ++k) {
      c.PutAttr(r.column + k + kMargin - delta_.x, r.line - delta_.y, color);
    }
  }
}

void HelpViewer::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case kEvKeyDown: {
      // Keys listed here count as handled even when they have nothing to do, such as Backspace
      // with an empty history.
      bool handled = true;
      switch (event.key.code) {
        case kKeyTab:
          SelectRef(selected_ + 1);
          break;
        case kKeyShiftTab:
          SelectRef(selected_ - 1);
          break;
        case kKeyEnter:
          if (selected_ >= 0) SwitchTo(refs()[static_cast<size_t>(selected_)].target);
          break;
        case kKeyBackspace:
          if (!history_.empty()) {
            const uint16_t back = history_.back();
            history_.pop_back();
            Show(back);
          }
          break;
        case kKeyUp:
          ScrollTo(delta_.x, delta_.y - 1);
          break;
        case kKeyDown:
          ScrollTo(delta_.x, delta_.y + 1);
          break;
        case kKeyPageUp:
          ScrollTo(delta_.x, delta_.y - (size_.y - 1));
          break;
        case kKeyPageDown:
          ScrollTo(delta_.x, delta_.y + (size_.y - 1));
          break;
        case kKeyCtrlPageUp:
        case kKeyHome:
          ScrollTo(0, 0);
          break;
        case kKeyCtrlPageDown:
        case kKeyEnd:
          // The line count is past the last possible top line; ScrollTo brings it back to the end.
          ScrollTo(0, static_cast<int>(lines_.size()));
          break;
        case kKeyLeft:
          ScrollTo(delta_.x - 1, delta_.y);
          break;
        case kKeyRight:
          // ScrollTo sets no upper limit for x, so the bar's maximum serves as one.
          ScrollTo(h_bar_ != nullptr ? std::min(h_bar_->max(), delta_.x + 1) : delta_.x + 1,
                   delta_.y);
          break;
        default:
          handled = false;
          break;
      }
      if (handled) ClearEvent(event);
      break;
    }
    case kEvMouseDown: {
      const int at = RefAt(MakeLocal(event.mouse.where));
      if (at >= 0) {
        selected_ = at;
        DrawView();
        if (event.mouse.double_click) SwitchTo(refs()[static_cast<size_t>(at)].target);
      }
      ClearEvent(event);
      break;
    }
    case kEvMouseWheel:
      ScrollTo(delta_.x, delta_.y + 3 * event.mouse.wheel);
      ClearEvent(event);
      break;
    case kEvBroadcast:
      // Acts only when a bar's value differs from delta_, which spares a redraw when they already
      // agree. Without a vertical bar the broadcast is ignored.
      if (event.message.command == kCmScrollBarChanged &&
          (event.message.info == v_bar_ || event.message.info == h_bar_) && v_bar_ != nullptr &&
          (v_bar_->value() != delta_.y || (h_bar_ != nullptr && h_bar_->value() != delta_.x))) {
        delta_ = {h_bar_ != nullptr ? h_bar_->value() : delta_.x, v_bar_->value()};
        DrawView();
      }
      break;
    default:
      break;
  }
}

HelpWindow::HelpWindow(const HelpFile* file, uint16_t context, std::optional<Point> desktop)
    : Window(Rect(0, 0, 78, 20), "Hilfe", kWnNoNumber) {
  // The size has to be settled before the views are placed, as their bounds come from it. A 50 x
  // 10 desktop gives a window of just that size; below 16 x 6 it shrinks no further.
  if (desktop) size_ = {std::clamp(desktop->x, 16, 78), std::clamp(desktop->y, 6, 20)};
  options_ |= kOfCentered;
  const int w = size_.x;
  const int h = size_.y;
  // The bars are created before the viewer, whose constructor already sets their ranges.
  auto* v = Insert(std::make_unique<ScrollBar>(Rect(w - 1, 1, w, h - 1)));
  auto* hb = Insert(std::make_unique<ScrollBar>(Rect(2, h - 1, w - 2, h)));
  viewer_ = Insert(std::make_unique<HelpViewer>(Rect(1, 1, w - 1, h - 1), hb, v, file, context));
  set_title(WindowTitle(viewer_->topic()));
}

Palette HelpWindow::GetPalette() const {
  return Palette(kHelpWindowPalette, sizeof kHelpWindowPalette);
}

void HelpWindow::HandleEvent(Event& event) {
  // The views inside get the key first; the viewer leaves Esc unhandled, so it arrives here and
  // closes the window.
  Window::HandleEvent(event);
  if (event.what == kEvKeyDown && event.key.code == kKeyEsc) {
    ClearEvent(event);
    Close();
  }
}

}  // namespace tui
