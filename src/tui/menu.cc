/*
 * Draws the menu bar and its boxes and runs the menu in an event loop of its own. A title's key, a
 * press on the bar or the menu command makes HandleEvent call RunMenu, which fetches events and
 * hands them to MenuKey or MenuMouse. These move the selection, open and close boxes on the
 * levels_ stack, and report when the menu is done. A chosen command travels back as a return value
 * and is posted after the boxes are gone. A box keeps its own copy of the selection for drawing,
 * so a level and its box must be changed together.
 */
#include "tui/menu.h"

#include <algorithm>

#include "tui/command_set.h"
#include "tui/group.h"
#include "tui/keys.h"

namespace tui {
namespace {

// Menus and the status line map their six colours to the application's entries 2 to 7.
constexpr char kMenuPalette[] = "\x02\x03\x04\x05\x06\x07";

constexpr uint8_t kSubmenuMark = 0x10;  // ►

// Colour indexes into the menu palette.
constexpr uint8_t kNormal = 1, kDisabled = 2, kShortcut = 3, kSelected = 4, kSelectedDisabled = 5,
                  kSelectedShortcut = 6;

bool KeyMatchesHot(const Event& e, uint8_t hot) {
  if (hot == 0) return false;
  const char alt = AltChar(e.key.code);
  if (alt != 0) return static_cast<uint8_t>(alt) == hot;
  return false;
}

// The typed character is folded to upper case, so "d" matches the hot letter "D"; a name without a
// hot letter (0) matches nothing.
bool CharMatchesHot(const Event& e, uint8_t hot) {
  return hot != 0 && e.key.char_code() >= 0x20 && UpperCp437(e.key.char_code()) == hot;
}

}  // namespace

// An item with a submenu counts as enabled even when everything inside it is disabled, so it can
// still be opened.
bool MenuItem::enabled(const View& asking) const {
  if (submenu != nullptr) return true;
  if (separator()) return false;
  return asking.CommandEnabled(command);
}

// param is only the text shown at the right of the box; the key that works is key_code, so the two
// must be kept in step by the caller.
MenuItem MenuCommand(std::string_view name, uint16_t command, uint16_t key_code, uint16_t help_ctx,
                     std::string_view param) {
  MenuItem item;
  item.name = std::string(name);
  item.command = command;
  item.key_code = key_code;
  item.help_ctx = help_ctx;
  item.param = std::string(param);
  return item;
}

MenuItem MenuSubmenu(std::string_view name, uint16_t help_ctx, Menu menu) {
  MenuItem item;
  item.name = std::string(name);
  item.help_ctx = help_ctx;
  // The submenu lives on the heap, so pointers to it held by open levels stay good when the item
  // itself is moved.
  item.submenu = std::make_unique<Menu>(std::move(menu));
  return item;
}

MenuItem MenuSeparator() { return MenuItem(); }

// Searches depth first and passes over disabled items, so a later enabled item with the same key
// can still be found. Key code 0 stands for no key and matches nothing. The result points into the
// given menu.
const MenuItem* FindMenuItemByKey(const Menu& menu, uint16_t key_code, const View& asking) {
  for (const MenuItem& item : menu.items) {
    if (item.submenu != nullptr) {
      if (const MenuItem* found = FindMenuItemByKey(*item.submenu, key_code, asking)) return found;
    } else if (!item.separator() && item.key_code == key_code && key_code != 0 &&
               item.enabled(asking)) {
      return &item;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------

MenuBar::MenuBar(const Rect& bounds, Menu menu) : View(bounds), menu_(std::move(menu)) {
  grow_mode_ = kGfGrowHiX;
  // Keys reach the bar before the focused view, so its hot letters and shortcuts work wherever the
  // focus is.
  options_ |= kOfPreProcess;
}

// Open boxes belong to the bar's owner but point into menu_, so they must go before menu_ does.
MenuBar::~MenuBar() { CloseLevels(0); }

Palette MenuBar::GetPalette() const { return Palette(kMenuPalette, 6); }

// Each title takes its width plus a blank on both sides: titles 4, 5 and 6 wide start at columns
// 1, 7 and 14. Draw and TitleAt share this, so what is seen is also what the mouse hits.
int MenuBar::TitleColumn(int index) const {
  int x = 1;
  for (int i = 0; i < index && i < static_cast<int>(menu_.items.size()); ++i) {
    x += CStrLen(menu_.items[i].name) + 2;
  }
  return x;
}

int MenuBar::TitleAt(int x) const {
  for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
    const int from = TitleColumn(i);
    if (x >= from && x < from + CStrLen(menu_.items[i].name) + 2) return i;
  }
  return -1;
}

void MenuBar::Draw(Canvas& c) {
  c.Fill(GetExtent(), ' ', GetColor(kNormal));
  for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
    const MenuItem& item = menu_.items[i];
    const bool sel = active_ && i == selected_;
    const bool on = item.enabled(*this);
    const uint8_t normal =
        GetColor(sel ? (on ? kSelected : kSelectedDisabled) : (on ? kNormal : kDisabled));
    const uint8_t hot = on ? GetColor(sel ? kSelectedShortcut : kShortcut) : normal;
    const int x = TitleColumn(i);
    c.Put(x, 0, ' ', normal);
    const int n = c.HotText(x + 1, 0, item.name, normal, hot);
    c.Put(x + 1 + n, 0, ' ', normal);
  }
}

// The deepest box decides, then the title on the bar, then the view's own context. A box with
// nothing but separators has no selection (-1) and leaves the answer to the title.
uint16_t MenuBar::GetHelpCtx() const {
  if (!active_) return help_ctx_;
  if (!levels_.empty()) {
    const Level& top = levels_.back();
    if (top.selected >= 0) return top.menu->items[top.selected].help_ctx;
  }
  if (selected_ >= 0 && selected_ < static_cast<int>(menu_.items.size())) {
    return menu_.items[selected_].help_ctx;
  }
  return help_ctx_;
}

void MenuBar::HandleEvent(Event& event) {
  // RunMenu reads its events itself; this keeps a second menu loop from starting inside the first.
  if (active_) return;
  switch (event.what) {
    case kEvKeyDown: {
      for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
        if (KeyMatchesHot(event, HotKeyChar(menu_.items[i].name))) {
          // Cleared before anything else happens, so the key is used up even when the item is
          // disabled.
          ClearEvent(event);
          if (menu_.items[i].submenu == nullptr) {
            // A command on the bar itself is sent at once (when enabled).
            if (menu_.items[i].enabled(*this)) PutEvent(Event::Command(menu_.items[i].command));
            return;
          }
          const uint16_t c = RunMenu(i, BarBox::kOpen, nullptr);
          if (c != 0) PutEvent(Event::Command(c));
          return;
        }
      }
      if (const MenuItem* item = FindMenuItemByKey(menu_, event.key.code, *this)) {
        ClearEvent(event);
        PutEvent(Event::Command(item->command));
      }
      break;
    }
    case kEvCommand:
      if (event.message.command == kCmMenu) {
        ClearEvent(event);
        // Opens no box yet: the first title is selected and waits for Down, Enter or a letter.
        const uint16_t c = RunMenu(0, BarBox::kClosed, nullptr);
        if (c != 0) PutEvent(Event::Command(c));
      }
      break;
    case kEvMouseDown:
      if (MouseInView(event.mouse.where)) {
        const int i = TitleAt(MakeLocal(event.mouse.where).x);
        // RunMenu needs the press as its first mouse event, but ClearEvent wipes the original,
        // hence the copy.
        Event down = event;
        ClearEvent(event);
        if (i >= 0) {
          const uint16_t c = RunMenu(i, BarBox::kOpen, &down);
          if (c != 0) PutEvent(Event::Command(c));
        }
      }
      break;
    default:
      break;
  }
}

// The box goes into the bar's owner, since it reaches beyond the bar's own bounds. The menu must
// outlive the level, which keeps only a pointer, as does the box.
void MenuBar::OpenLevel(const Menu* menu, Rect bounds) {
  Group* top = owner_;
  if (top == nullptr) return;
  // Keep the box on the screen.
  const Point limit = top->size();
  // A box from 75 to 89 on a screen 80 wide moves by -9 to 66 to 80. The left and top edges are
  // mended last, so a box too large for the screen still shows its beginning.
  if (bounds.b.x > limit.x) bounds = bounds.Moved(limit.x - bounds.b.x, 0);
  if (bounds.a.x < 0) bounds = bounds.Moved(-bounds.a.x, 0);
  if (bounds.b.y > limit.y) bounds = bounds.Moved(0, limit.y - bounds.b.y);
  if (bounds.a.y < 0) bounds = bounds.Moved(0, -bounds.a.y);
  auto box = std::make_unique<MenuBox>(bounds, menu);
  MenuBox* raw = top->Insert(std::move(box));
  // The first item that is not a separator is selected; -1 remains when there is none.
  int first = -1;
  for (int i = 0; i < static_cast<int>(menu->items.size()); ++i) {
    if (!menu->items[i].separator()) {
      first = i;
      break;
    }
  }
  raw->set_selected(first);
  levels_.push_back({menu, first, raw});
}

void MenuBar::OpenBarBox() {
  // Set even when the title has no submenu, so that Left and Right past a plain command go on
  // opening the boxes of the titles they reach.
  drop_down_ = true;
  if (selected_ < 0 || selected_ >= static_cast<int>(menu_.items.size())) return;
  const MenuItem& item = menu_.items[selected_];
  if (item.submenu == nullptr) return;
  const Point size = MenuBox::SizeFor(*item.submenu);
  const Point at = origin_ + Point{TitleColumn(selected_), 1};
  OpenLevel(item.submenu.get(), Rect(at, at + size));
}

// Closes from the deepest box upwards until keep levels are left; 0 closes them all. References
// into the closed levels must not be used afterwards.
void MenuBar::CloseLevels(size_t keep) {
  while (levels_.size() > keep) {
    if (owner_ != nullptr) owner_->Remove(levels_.back().box);
    levels_.pop_back();
  }
  DrawView();
}

// Returns true only when an enabled command was chosen and written to *result; false keeps the
// menu open. With no box open, a submenu is taken from selected_, so callers set that to the item
// first.
bool MenuBar::Choose(const MenuItem& item, uint16_t* result) {
  if (item.submenu != nullptr) {
    if (levels_.empty()) {
      OpenBarBox();
    } else {
      const Level& parent = levels_.back();
      const Rect pb = parent.box->GetBounds();
      // Puts the new box on the row below the chosen item: for a parent at (10, 1) with item 2
      // selected, that item is on row 4 and the box starts at (13, 5). The position is worked out
      // before OpenLevel, whose push_back may move the levels and leave parent dangling.
      const Point at{pb.a.x + 3, pb.a.y + parent.selected + 2};
      OpenLevel(item.submenu.get(), Rect(at, at + MenuBox::SizeFor(*item.submenu)));
    }
    return false;
  }
  if (!item.enabled(*this)) return false;
  *result = item.command;
  return true;
}

void MenuBar::Step(int delta) {
  if (levels_.empty()) return;
  Level& top = levels_.back();
  const int n = static_cast<int>(top.menu->items.size());
  int i = top.selected;
  for (int k = 0; k < n; ++k) {
    // Adding n keeps the index from going negative: from item 0 of 4, a step of -1 gives (-1 + 4)
    // % 4 = 3. The loop ends after n steps even if each item is a separator.
    i = ((i + delta) % n + n) % n;
    if (!top.menu->items[i].separator()) break;
  }
  top.selected = i;
  top.box->set_selected(i);
  DrawView();
}

// True ends the menu; *result then holds the command, or still 0 when the user left without
// choosing.
bool MenuBar::MenuKey(const Event& e, uint16_t* result) {
  const int titles = static_cast<int>(menu_.items.size());
  // Alt with a title's letter moves there at any depth.
  for (int i = 0; i < titles; ++i) {
    if (KeyMatchesHot(e, HotKeyChar(menu_.items[i].name))) {
      CloseLevels(0);
      selected_ = i;
      if (menu_.items[i].submenu == nullptr) return Choose(menu_.items[i], result);
      OpenBarBox();
      return false;
    }
  }
  switch (e.key.code) {
    case kKeyEsc:
      // Esc goes back one box at a time; with a single box or none it leaves the menu.
      if (levels_.size() > 1) {
        CloseLevels(levels_.size() - 1);
        return false;
      }
      return true;
    case kKeyLeft:
    case kKeyRight: {
      if (levels_.size() > 1 && e.key.code == kKeyLeft) {
        CloseLevels(levels_.size() - 1);
        return false;
      }
      if (levels_.size() > 1) return false;
      // Asked before CloseLevels empties the stack; drop_down_ remembers the open state across a
      // title that has no box.
      const bool was_open = !levels_.empty() || drop_down_;
      CloseLevels(0);
      if (titles == 0) return true;
      selected_ = ((selected_ + (e.key.code == kKeyRight ? 1 : -1)) % titles + titles) % titles;
      if (was_open) OpenBarBox();
      DrawView();
      return false;
    }
    case kKeyUp:
    case kKeyDown:
      if (levels_.empty()) {
        if (e.key.code == kKeyDown) OpenBarBox();
        return false;
      }
      Step(e.key.code == kKeyDown ? 1 : -1);
      return false;
    case kKeyHome:
    case kKeyEnd:
      if (!levels_.empty()) {
        Level& top = levels_.back();
        // Starts at the opposite end and lets Step wrap around, which lands on the first or last
        // item and skips separators there: for Home in a box of 5, from 4 to 0.
        top.selected = e.key.code == kKeyHome ? static_cast<int>(top.menu->items.size()) - 1 : 0;
        Step(e.key.code == kKeyHome ? 1 : -1);
      }
      return false;
    case kKeyEnter:
      if (levels_.empty()) {
        if (selected_ < 0 || selected_ >= titles) return true;
        return Choose(menu_.items[selected_], result);
      } else {
        const Level& top = levels_.back();
        if (top.selected < 0) return false;
        return Choose(top.menu->items[top.selected], result);
      }
    default:
      break;
  }
  // A plain letter chooses the item (or, on the bar, the title) with that hot letter.
  if (levels_.empty()) {
    for (int i = 0; i < titles; ++i) {
      if (CharMatchesHot(e, HotKeyChar(menu_.items[i].name))) {
        selected_ = i;
        if (menu_.items[i].submenu == nullptr) return Choose(menu_.items[i], result);
        OpenBarBox();
        return false;
      }
    }
    return false;
  }
  Level& top = levels_.back();
  for (int i = 0; i < static_cast<int>(top.menu->items.size()); ++i) {
    const MenuItem& item = top.menu->items[i];
    if (!item.separator() && CharMatchesHot(e, HotKeyChar(item.name))) {
      top.selected = i;
      top.box->set_selected(i);
      DrawView();
      return Choose(item, result);
    }
  }
  return false;
}

// Returns true when the menu is to end, like MenuKey. Moving and pressing only select; a command
// is chosen, or an inner submenu opened, when the button is released.
bool MenuBar::MenuMouse(const Event& e, uint16_t* result) {
  // The deepest box under the mouse, then the bar.
  for (size_t k = levels_.size(); k-- > 0;) {
    const int item = levels_[k].box->ItemAt(e.mouse.where);
    if (!levels_[k].box->MouseInView(e.mouse.where)) continue;
    // The frame and the separators take the event without changing the selection or closing a box.
    if (item < 0 || levels_[k].menu->items[item].separator()) return false;
    // Going back to an outer box closes the ones opened from it, while level k itself stays.
    CloseLevels(k + 1);
    levels_[k].selected = item;
    levels_[k].box->set_selected(item);
    DrawView();
    if (e.what == kEvMouseUp) return Choose(levels_[k].menu->items[item], result);
    return false;
  }
  if (MouseInView(e.mouse.where)) {
    const int i = TitleAt(MakeLocal(e.mouse.where).x);
    if (i < 0) return e.what == kEvMouseDown;
    // The box is made anew only for another title or when none is open; otherwise each small move
    // along the title would reset its selection.
    if (i != selected_ || levels_.empty()) {
      CloseLevels(0);
      selected_ = i;
      OpenBarBox();
      DrawView();
    }
    if (e.what == kEvMouseUp && menu_.items[i].submenu == nullptr) {
      return Choose(menu_.items[i], result);
    }
    return false;
  }
  // Pressing (or releasing after a drag) outside every box leaves the menu.
  return e.what == kEvMouseDown || (e.what == kEvMouseUp && levels_.empty());
}

// Returns the chosen command, or 0 for none. Posting it is left to the caller, so that it is
// carried out with the boxes closed and the bar listening again.
uint16_t MenuBar::RunMenu(int index, BarBox box, const Event* mouse_down) {
  if (menu_.items.empty()) return 0;
  active_ = true;
  drop_down_ = false;
  selected_ = std::clamp(index, 0, static_cast<int>(menu_.items.size()) - 1);
  if (box == BarBox::kOpen) OpenBarBox();
  DrawView();
  uint16_t result = 0;
  bool done = false;
  if (mouse_down != nullptr) done = MenuMouse(*mouse_down, &result);
  while (!done) {
    Event e;
    GetEvent(e);
    // Once the input has ended no key or click will come to finish the menu, so the loop must end
    // by itself.
    if (InputEnded()) break;
    if (e.what == kEvKeyDown) {
      done = MenuKey(e, &result);
    } else if (e.what & (kEvMouseDown | kEvMouseUp | kEvMouseMove)) {
      done = MenuMouse(e, &result);
    } else if (e.what == kEvCommand) {
      // A command from the status line (F10 again, Alt-X) ends the menu; all but the menu
      // command itself are carried out afterwards.
      if (e.message.command != kCmMenu) PutEvent(e);
      done = true;
    }
  }
  CloseLevels(0);
  // Until this is reset HandleEvent ignores everything, so every way out of the loop has to pass
  // here.
  active_ = false;
  selected_ = -1;
  DrawView();
  return result;
}

// ---------------------------------------------------------------------------------------------

MenuBox::MenuBox(const Rect& bounds, const Menu* menu) : View(bounds), menu_(menu) {
  state_ |= kSfShadow;
}

Palette MenuBox::GetPalette() const { return Palette(kMenuPalette, 6); }

// A name 10 wide with a 6-letter param needs 10 + 3 + 6 = 19 columns, and 23 with a frame and a
// blank on each side. The 3 is the least gap between the two texts; a submenu adds 2 for a blank
// and its mark.
Point MenuBox::SizeFor(const Menu& menu) {
  int w = 10;
  for (const MenuItem& item : menu.items) {
    int n = CStrLen(item.name);
    if (!item.param.empty()) n += 3 + static_cast<int>(item.param.size());
    if (item.submenu != nullptr) n += 2;
    w = std::max(w, n);
  }
  return {w + 4, static_cast<int>(menu.items.size()) + 2};
}

// Row 1 is item 0, and the frame gives -1. The row is not checked against the number of items:
// this relies on the box having the height SizeFor gave it, which OpenLevel keeps as it only moves
// the box.
int MenuBox::ItemAt(Point global) const {
  const Point p = MakeLocal(global);
  if (p.x < 1 || p.x >= size_.x - 1 || p.y < 1 || p.y >= size_.y - 1) return -1;
  return p.y - 1;
}

void MenuBox::Draw(Canvas& c) {
  const uint8_t frame = GetColor(kNormal);
  const int w = size_.x;
  const int h = size_.y;
  c.Fill(GetExtent(), ' ', frame);
  c.FillRow(1, 0, w - 2, 0xC4, frame);
  c.FillRow(1, h - 1, w - 2, 0xC4, frame);
  c.Put(0, 0, 0xDA, frame);
  c.Put(w - 1, 0, 0xBF, frame);
  c.Put(0, h - 1, 0xC0, frame);
  c.Put(w - 1, h - 1, 0xD9, frame);
  for (int i = 0; i < static_cast<int>(menu_->items.size()) && i < h - 2; ++i) {
    const MenuItem& item = menu_->items[i];
    const int y = i + 1;
    if (item.separator()) {
      c.Put(0, y, 0xC3, frame);
      c.FillRow(1, y, w - 2, 0xC4, frame);
      c.Put(w - 1, y, 0xB4, frame);
      continue;
    }
    c.Put(0, y, 0xB3, frame);
    c.Put(w - 1, y, 0xB3, frame);
    const bool sel = i == selected_;
    const bool on = item.enabled(*this);
    const uint8_t normal =
        GetColor(sel ? (on ? kSelected : kSelectedDisabled) : (on ? kNormal : kDisabled));
    const uint8_t hot = on ? GetColor(sel ? kSelectedShortcut : kShortcut) : normal;
    // Fills the row between the frame lines before the texts go on it, so the selection shows as
    // an unbroken bar.
    c.FillRow(1, y, w - 2, ' ', normal);
    c.HotText(2, y, item.name, normal, hot, w - 4);
    if (!item.param.empty()) {
      // Ends one blank before the frame. An item with both a param and a submenu shows the param
      // and no mark.
      c.Text(w - 2 - static_cast<int>(item.param.size()), y, item.param, normal);
    } else if (item.submenu != nullptr) {
      c.Put(w - 3, y, kSubmenuMark, normal);
    }
  }
}

}  // namespace tui
