/*
 * Draws one row of items for the help context in force and turns their keys and clicks into
 * commands. Context() asks the root of the view tree, ItemsFor() picks the matching definition,
 * and drawing and hit testing both walk that list. HandleEvent() rewrites the caller's event in
 * place, so a key or click leaves as a command event. A pending notice replaces the items on
 * screen until a key arrives.
 */
#include "tui/status_line.h"

#include "tui/command_set.h"
#include "tui/group.h"
#include "tui/keys.h"

namespace tui {
namespace {

constexpr char kStatusPalette[] = "\x02\x03\x04\x05\x06\x07";
// One-based positions in kStatusPalette, whose length of 6 GetPalette passes explicitly; a new
// colour needs both changed.
constexpr uint8_t kNormal = 1, kDisabled = 2, kShortcut = 3, kSelected = 4, kSelectedDisabled = 5,
                  kSelectedShortcut = 6;

// Static because ItemsFor returns a reference, which must stay valid after the call.
const std::vector<StatusItem>& NoItems() {
  static const std::vector<StatusItem> none;
  return none;
}

}  // namespace

std::vector<StatusItem> StandardStatusKeys() {
  return {
      {"", AltKey('X'), kCmQuit},          {"", kKeyF10, kCmMenu},
      {"", AltFunctionKey(3), kCmClose},   {"", kKeyF5, kCmZoom},
      {"", CtrlFunctionKey(5), kCmResize}, {"", kKeyF6, kCmNext},
      {"", ShiftFunctionKey(6), kCmPrev},
  };
}

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs)
    : View(bounds), defs_(std::move(defs)) {
  grow_mode_ = kGfGrowLoY | kGfGrowHiX | kGfGrowHiY;
}

void StatusLine::SetDefs(std::vector<StatusDef> defs) {
  defs_ = std::move(defs);
  // The pressed index refers to the old item list, so it must not survive the exchange.
  pressed_ = -1;
  DrawView();
}

Palette StatusLine::GetPalette() const { return Palette(kStatusPalette, 6); }

uint16_t StatusLine::Context() const {
  // The program at the root of the tree knows where the focus is (or the menu's highlight).
  const View* root = owner();
  if (root == nullptr) return kHcNoContext;
  while (root->owner() != nullptr) root = root->owner();
  return root->GetHelpCtx();
}

const std::vector<StatusItem>& StatusLine::ItemsFor(uint16_t ctx) const {
  // The first definition that covers the context wins and both bounds are inclusive, so a narrow
  // range must stand before a wider one that contains it.
  for (const StatusDef& d : defs_) {
    if (ctx >= d.min_ctx && ctx <= d.max_ctx) return d.items;
  }
  return NoItems();
}

int StatusLine::ItemColumn(uint16_t ctx, int index) const {
  const auto& items = ItemsFor(ctx);
  int x = 0;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    // Invisible items take no columns but still count in the index. After one visible item of
    // CStrLen 7, the next starts at column 9.
    if (items[i].text.empty()) continue;
    if (i == index) return x;
    x += CStrLen(items[i].text) + 2;
  }
  return -1;
}

std::string StatusLine::Hint(uint16_t) const { return {}; }

int StatusLine::ItemAt(int x) const {
  const auto& items = ItemsFor(Context());
  int from = 0;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (items[i].text.empty()) continue;
    // The 2 is the blank Draw puts on each side of the text; both widths must agree or clicks hit
    // the wrong item.
    const int w = CStrLen(items[i].text) + 2;
    if (x >= from && x < from + w) return i;
    from += w;
  }
  return -1;
}

void StatusLine::ShowNotice(std::string text) {
  notice_ = std::move(text);
  DrawView();
}

void StatusLine::Draw(Canvas& c) {
  const uint16_t ctx = Context();
  c.Fill(GetExtent(), ' ', GetColor(kNormal));
  if (!notice_.empty()) {
    c.Text(1, 0, notice_, GetColor(kNormal));
    return;
  }
  const auto& items = ItemsFor(ctx);
  int x = 0;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const StatusItem& item = items[i];
    if (item.text.empty()) continue;
    const bool on = CommandEnabled(item.command);
    const bool sel = i == pressed_;
    const uint8_t normal =
        GetColor(sel ? (on ? kSelected : kSelectedDisabled) : (on ? kNormal : kDisabled));
    const uint8_t hot = on ? GetColor(sel ? kSelectedShortcut : kShortcut) : normal;
    c.Put(x, 0, ' ', normal);
    const int n = c.HotText(x + 1, 0, item.text, normal, hot);
    c.Put(x + 1 + n, 0, ' ', normal);
    x += n + 2;
  }
  const std::string hint = Hint(ctx);
  // The separator goes at x and the hint at x + 2, so at width 80 a hint is still started at x =
  // 77 but dropped at x = 78.
  if (!hint.empty() && x + 2 < size_.x) {
    c.Put(x, 0, 0xB3, GetColor(kNormal));
    c.Text(x + 2, 0, hint, GetColor(kNormal));
  }
}

void StatusLine::HandleEvent(Event& event) {
  // The key that removes the notice is not consumed; it goes on to the item search below.
  if (event.what == kEvKeyDown && !notice_.empty()) {
    notice_.clear();
    DrawView();
  }
  if (event.what == kEvKeyDown) {
    for (const StatusItem& item : ItemsFor(Context())) {
      if (item.key_code != 0 && item.key_code == event.key.code) {
        // A disabled item leaves the event a key press, and ends the search even if a later item
        // has the same key.
        if (!CommandEnabled(item.command)) return;
        event = Event::Command(item.command);
        return;
      }
    }
    return;
  }
  if (event.what == kEvMouseDown && MouseInView(event.mouse.where)) {
    int item = ItemAt(MakeLocal(event.mouse.where).x);
    pressed_ = item;
    DrawView();
    // Tracking works on a copy, so the caller's event stays intact until the outcome is known.
    Event e = event;
    while (MouseEvent(e, kEvMouseMove)) {
      const int now = MouseInView(e.mouse.where) ? ItemAt(MakeLocal(e.mouse.where).x) : -1;
      if (now != pressed_) {
        pressed_ = now;
        DrawView();
      }
    }
    if (e.what == kEvMouseUp) {
      item = MouseInView(e.mouse.where) ? ItemAt(MakeLocal(e.mouse.where).x) : -1;
    } else {
      // Tracking that ends with anything but a button release sends no command.
      item = -1;
    }
    pressed_ = -1;
    DrawView();
    const auto& items = ItemsFor(Context());
    if (item >= 0 && CommandEnabled(items[item].command)) {
      event = Event::Command(items[item].command);
    } else {
      ClearEvent(event);
    }
  }
}

}  // namespace tui
