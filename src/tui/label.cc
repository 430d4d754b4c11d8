/*
 * Draws a caption and passes the focus on to the view it is linked to. Clicks and matching keys
 * end in FocusLink, while the highlight travels the other way, from the linked view's focus
 * broadcasts through light_ to Draw. So light_ is a copy of the link's focused state, taken at
 * construction and renewed by those broadcasts.
 */
#include "tui/label.h"

#include "tui/group.h"
#include "tui/keys.h"

namespace tui {
namespace {

// Colours: normal, highlighted, hot letter (normal), hot letter (highlighted).
constexpr char kLabelPalette[] = {kDlgLabelNormal, kDlgLabelSelected, kDlgLabelShortcut,
                                  kDlgLabelShortcut};
constexpr uint8_t kMarker = 0x10;  // ► shows the highlight where there are no colours

}  // namespace

Label::Label(const Rect& bounds, std::string_view text, View* link)
    : View(bounds), text_(text), link_(link) {
  options_ |= kOfPreProcess | kOfPostProcess;
  event_mask_ |= kEvBroadcast;
  if (link_ != nullptr) light_ = link_->GetState(kSfFocused);
}

Palette Label::GetPalette() const { return Palette(kLabelPalette, sizeof kLabelPalette); }

void Label::Draw(Canvas& c) {
  const uint8_t color = GetColor(light_ ? 2 : 1);
  const uint8_t hot = GetColor(light_ ? 4 : 3);
  c.Fill(GetExtent(), ' ', color);
  c.HotText(1, 0, text_, color, hot, size_.x - 1);
  if (light_ && palette_choice() != PaletteChoice::kColor) c.Put(0, 0, kMarker, color);
}

void Label::FocusLink(Event& event) {
  // The event is cleared even when the link is null, disabled or not selectable, so a matching key
  // or click ends here either way.
  if (link_ != nullptr && (link_->options() & kOfSelectable) && !link_->GetState(kSfDisabled)) {
    link_->Focus();
  }
  ClearEvent(event);
}

void Label::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == kEvMouseDown) {
    FocusLink(event);
  } else if (event.what == kEvKeyDown) {
    const uint8_t hot = HotKeyChar(text_);
    if (hot == 0) return;
    const char alt = AltChar(event.key.code);
    const bool alt_hot = alt != 0 && static_cast<uint8_t>(alt) == hot;
    // Scan byte 0 admits typed characters only: "o" arrives as 0x006F and its capital 0x4F matches
    // the mark in "~O~rt:".
    const bool plain_hot = owner_ != nullptr && owner_->phase() == Phase::kPostProcess &&
                           event.key.scan_code() == 0 && UpperCp437(event.key.char_code()) == hot;
    if (alt_hot || plain_hot) FocusLink(event);
  } else if (event.what == kEvBroadcast && link_ != nullptr &&
             (event.message.command == kCmReceivedFocus ||
              event.message.command == kCmReleasedFocus) &&
             event.message.info == link_) {
    light_ = link_->GetState(kSfFocused);
    DrawView();
  }
}

}  // namespace tui
