/*
 * Gathers terminal input, turns it into events for the tree of views, and paints that tree.
 * Program is the root group, with the desktop, status line and menu bar as children once
 * Initialize has run. GetEvent is the centre: it delivers queued events first, then polls the
 * terminal, and when nothing waits it runs the idle work, updates the screen and sleeps. A redraw
 * is therefore mostly a request that the next idle pass carries out.
 */
#include "tui/program.h"

#include <algorithm>

#include "platform/cp437.h"
#include "tui/command_set.h"
#include "tui/key_decoder.h"
#include "tui/keys.h"

namespace tui {
namespace {

// The longest wait for input when no idle work asked to run sooner. Nothing needs it: input,
// a signal and the clock's next second all end a wait by themselves; it only bounds the cost of
// a wake-up that was missed.
constexpr int kLongestIdleWaitMs = 5000;
constexpr int kAutoDelayMs = 440;  // the first repeat of a held button
constexpr int kAutoRepeatMs = 55;  // then one repeat per tick
constexpr const char* kCharacterRefusedNotice =
    "Zeichen außerhalb der Codepage 437: nicht übernommen";

PaletteChoice ChoiceFor(platform::Terminal* t) {
  if (t->Colors() <= 0) return PaletteChoice::kMonochrome;
  if (t->ColorSuppressed()) return PaletteChoice::kBlackWhite;
  return PaletteChoice::kColor;
}

uint16_t KindOf(PaletteChoice c) {
  switch (c) {
    case PaletteChoice::kMonochrome:
      return kSmMono;
    case PaletteChoice::kBlackWhite:
      return kSmBlackWhite;
    default:
      return kSmColor;
  }
}

// The normal mode shows the 25 lines the screens were laid out for; the tall mode, which meant
// 43 or 50 lines of a smaller font, takes the whole height of the terminal.
Rect ExtentFor(platform::Terminal* t, uint16_t mode) {
  const int height = std::max(0, t->Height());
  const int lines = (mode & kSmFont8x8) ? height : std::min(height, 25);
  return Rect(0, 0, std::max(0, t->Width()), lines);
}

}  // namespace

// Sets up an empty root only. The cell buffer takes the terminal's full size, while the program's
// own extent is at most 25 lines until the tall mode is chosen.
Program::Program(platform::Terminal* terminal)
    : Group(ExtentFor(terminal, 0)), terminal_(terminal), loop_(terminal, ChoiceFor(terminal)) {
  palette_ = StandardAppPalette(loop_.palette_choice());
  screen_mode_ = KindOf(loop_.palette_choice());
  state_ |= kSfSelected | kSfFocused | kSfActive;
  screen_.Resize(terminal_->Width(), terminal_->Height());
  loop_.RequestScreenUpdate();
}

Program::~Program() = default;

void Program::Initialize() {
  const Rect r = GetExtent();
  // On 80 by 25 the desktop gets rows 1 to 23, the status line row 24 and the menu bar row 0. A
  // factory may return null; the member then stays null.
  if (auto d = CreateDesktop(Rect(0, 1, r.b.x, std::max(1, r.b.y - 1)))) {
    desktop_ = Insert(std::move(d));
  }
  if (auto s = CreateStatusLine(Rect(0, r.b.y - 1, r.b.x, r.b.y))) {
    status_line_ = Insert(std::move(s));
  }
  if (auto m = CreateMenuBar(Rect(0, 0, r.b.x, 1))) menu_bar_ = Insert(std::move(m));
  if (desktop_ != nullptr) SetCurrent(desktop_);
}

std::unique_ptr<Desktop> Program::CreateDesktop(const Rect& bounds) {
  return std::make_unique<Desktop>(bounds);
}

std::unique_ptr<StatusLine> Program::CreateStatusLine(const Rect& bounds) {
  return std::make_unique<StatusLine>(bounds,
                                      std::vector<StatusDef>{{0, 0xFFFF, StandardStatusKeys()}});
}

std::unique_ptr<MenuBar> Program::CreateMenuBar(const Rect& bounds) {
  return std::make_unique<MenuBar>(bounds, Menu());
}

uint16_t Program::Run() {
  SetState(kSfModal, true);
  loop_.PushModal(this);
  const uint16_t result = Execute();
  loop_.PopModal();
  SetState(kSfModal, false);
  return result;
}

void Program::GetEvent(Event& event) {
  event = Event();
  for (;;) {
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
      break;
    }
    if (!input_.empty()) {
      event = input_.front();
      input_.pop_front();
      break;
    }
    // Tested after both queues, so events already taken in are still delivered once input has
    // ended; after that the caller gets an empty event.
    if (loop_.input_ended()) return;
    std::vector<platform::InputItem> burst;
    // Polling without a wait holds idle work and painting back while input is there, so a burst of
    // keys is worked off before the screen is painted.
    platform::PollResult r = terminal_->Poll(0, &burst);
    if (r == platform::PollResult::kTimeout) {
      // Nothing waits: the idle work, then the screen, then wait for input.
      Idle();
      // An event put by the idle work must go out before the wait, or it would lie until the wait
      // ended.
      if (!pending_.empty()) continue;
      if (loop_.TakeScreenUpdate()) UpdateScreen();
      const int wait = WaitTimeout();
      // A request from IdleAgainWithin holds for one wait only; idle work that wants another turn
      // asks again in the next pass.
      idle_due_ms_ = -1;
      r = terminal_->Poll(wait, &burst);
    }
    if (r == platform::PollResult::kInput) {
      TakeInput(burst);
    } else if (r == platform::PollResult::kEnded) {
      // No idle pass comes after this, so a requested repaint is done now.
      if (loop_.TakeScreenUpdate()) UpdateScreen();
      loop_.set_input_ended(true);
    } else if (buttons_ != 0) {
      const int64_t now = terminal_->NowMilliseconds();
      // Both limits must have passed: a press at 0 ms repeats at 440, 495 and 550 ms, and a new
      // mouse report starts the 440 ms again.
      if (now - last_mouse_ms_ >= kAutoDelayMs && now - last_auto_ms_ >= kAutoRepeatMs) {
        last_auto_ms_ = now;
        input_.push_back(Event::Mouse(kEvMouseAuto, mouse_where_, buttons_));
      }
    }
  }
  // The status line sees keys, and clicks on itself, before the caller does. It gets the event by
  // reference, so whatever it changes is what the caller receives.
  if (status_line_ != nullptr &&
      (event.what == kEvKeyDown ||
       (event.what == kEvMouseDown && status_line_->MouseInView(event.mouse.where)))) {
    status_line_->HandleEvent(event);
  }
}

void Program::PutEvent(const Event& event) { pending_.push_back(event); }

// Key items are decoded run by run, so that sequences of several bytes stay together and keys keep
// their place among mouse reports. For key, key, mouse, key the mouse at 2 flushes items 0 and 1,
// and the extra turn at i = 4 flushes item 3.
void Program::TakeInput(const std::vector<platform::InputItem>& input) {
  const std::vector<platform::InputItem> burst = DecodeX10Mouse(input);
  size_t run = 0;
  std::vector<Event> keys;
  for (size_t i = 0; i <= burst.size(); ++i) {
    const bool end = i == burst.size();
    const bool key_item = !end && (burst[i].kind == platform::InputItem::kByte ||
                                   burst[i].kind == platform::InputItem::kKey);
    if (key_item) continue;
    if (i > run) {
      keys.clear();
      DecodeKeys(burst.data() + run, i - run, &keys);
      for (const Event& key : keys) {
        if (key.what == kEvCommand && key.message.command == kCmCharacterRefused) {
          RefuseCharacter();
        } else {
          input_.push_back(key);
        }
      }
    }
    run = i + 1;
    if (end) break;
    if (burst[i].kind == platform::InputItem::kMouse) {
      TakeMouse(burst[i].mouse);
    } else if (burst[i].kind == platform::InputItem::kResize) {
      Relayout();
    }
  }
}

void Program::RefuseCharacter() {
  // Never silently: the user would not see that a character of the text went missing.
  terminal_->Beep();
  if (status_line_ != nullptr) {
    status_line_->ShowNotice(platform::Cp(kCharacterRefusedNotice));
  }
}

void Program::TakeMouse(const platform::MouseReport& report) {
  const int64_t now = terminal_->NowMilliseconds();
  const Point where{report.x, report.y};
  uint8_t button = report.button;
  if (buttons_swapped_) {
    const uint8_t left = button & platform::kTermButtonLeft;
    const uint8_t right = button & platform::kTermButtonRight;
    // Takes both bits out and puts them back exchanged. Unswapped reports are used as they are, so
    // the kTermButton and kMb values must agree.
    button =
        static_cast<uint8_t>((button & ~(platform::kTermButtonLeft | platform::kTermButtonRight)) |
                             (left ? kMbRight : 0) | (right ? kMbLeft : 0));
  }
  mouse_where_ = where;
  last_mouse_ms_ = now;
  switch (report.kind) {
    case platform::MouseReport::kPress: {
      // A double click needs the same button and cell within the time limit, and the press before
      // must not have been a double itself: four quick clicks give single, double, single, double.
      const bool twice = button == last_press_button_ && !last_was_double_ &&
                         where == last_press_where_ &&
                         now - last_press_ms_ <= double_click_ticks_ * kMillisecondsPerTick;
      last_was_double_ = twice;
      last_press_ms_ = now;
      last_press_where_ = where;
      last_press_button_ = button;
      buttons_ |= button;
      input_.push_back(Event::Mouse(kEvMouseDown, where, buttons_, twice));
      break;
    }
    case platform::MouseReport::kRelease:
      // A release that names no button lets go of all of them; otherwise a button would count as
      // held and keep repeating.
      buttons_ = button != 0 ? static_cast<uint8_t>(buttons_ & ~button) : 0;
      input_.push_back(Event::Mouse(kEvMouseUp, where, button));
      break;
    case platform::MouseReport::kMove:
      if (buttons_ != 0) input_.push_back(Event::Mouse(kEvMouseMove, where, buttons_));
      break;
    case platform::MouseReport::kWheelUp:
    case platform::MouseReport::kWheelDown: {
      Event e = Event::Mouse(kEvMouseWheel, where, buttons_);
      e.mouse.wheel = report.kind == platform::MouseReport::kWheelUp ? -1 : 1;
      input_.push_back(e);
      break;
    }
  }
}

void Program::Idle() {
  if (loop_.commands().TakeChanged()) {
    // Calls Group's handler directly, past this class's own, so that the views can react before
    // the repaint of the same idle pass.
    Event e = Event::Broadcast(kCmCommandSetChanged);
    Group::HandleEvent(e);
    loop_.RequestScreenUpdate();
  }
  RunTimers();
}

void Program::HandleEvent(Event& event) {
  if (event.what == kEvKeyDown) {
    const char c = AltChar(event.key.code);
    // Alt with 1 to 9 selects a window by number. The number travels in the pointer value itself,
    // which must not be dereferenced; if nobody answers, the key goes on to the views like any
    // other.
    if (c >= '1' && c <= '9' && desktop_ != nullptr) {
      if (Message(desktop_, kEvBroadcast, kCmSelectWindowNum,
                  reinterpret_cast<void*>(static_cast<intptr_t>(c - '0'))) != nullptr) {
        ClearEvent(event);
        return;
      }
    }
  }
  Group::HandleEvent(event);
  if (event.what == kEvCommand && event.message.command == kCmQuit) {
    ClearEvent(event);
    EndModal(kCmQuit);
  }
}

void Program::EventError(Event&) {}

uint16_t Program::GetHelpCtx() const {
  if (menu_bar_ != nullptr && menu_bar_->active()) return menu_bar_->GetHelpCtx();
  return Group::GetHelpCtx();
}

uint16_t Program::ExecuteDialog(std::unique_ptr<View> view, void* data) {
  if (view == nullptr) return kCmCancel;
  Group* host = desktop_ != nullptr ? static_cast<Group*>(desktop_) : this;
  View* raw = host->Insert(std::move(view));
  return ExecuteIn(host, raw, data);
}

uint16_t Program::ExecuteInFront(std::unique_ptr<View> view) {
  if (view == nullptr) return kCmCancel;
  const Point given = view->origin();
  const uint16_t centred = view->options() & kOfCentered;
  View* raw = Insert(std::move(view));
  if (desktop_ != nullptr) {
    // The view belongs to the program, but its place is reckoned on the desktop: 14 rows on 23
    // give y = 4, and the desktop's top row 1 makes that screen row 5. An axis not centred keeps
    // the given offset.
    const Rect area = desktop_->GetBounds();
    const Point room = desktop_->size();
    const int x = (centred & kOfCenterX) ? (room.x - raw->size().x) / 2 : given.x;
    const int y = (centred & kOfCenterY) ? (room.y - raw->size().y) / 2 : given.y;
    raw->MoveTo(area.a.x + x, area.a.y + y);
  }
  return ExecuteIn(this, raw, nullptr);
}

// The host owns the view, so the data has to be read back before Remove. The record is filled only
// on kCmOK; after another answer GetData is not called.
uint16_t Program::ExecuteIn(Group* host, View* view, void* data) {
  FollowCommands(view);
  if (data != nullptr) view->SetData(data);
  const uint16_t result = host->ExecView(view);
  if (result == kCmOK && data != nullptr) view->GetData(data);
  host->Remove(view);
  return result;
}

Window* Program::InsertWindow(std::unique_ptr<Window> window) {
  if (window == nullptr || desktop_ == nullptr) return nullptr;
  Window* raw = desktop_->Insert(std::move(window));
  FollowCommands(raw);
  raw->Focus();
  return raw;
}

void Program::FollowCommands(View* view) {
  Message(view, kEvBroadcast, kCmFollowCommandSet, nullptr);
}

std::optional<Point> Program::DesktopSize() const {
  if (desktop_ == nullptr) return std::nullopt;
  return desktop_->size();
}

Rect Program::StatusLineRow() const {
  const Rect r = GetExtent();
  return Rect(0, r.b.y - 1, r.b.x, r.b.y);
}

uint16_t Program::ExecuteOnTop(std::unique_ptr<View> view) {
  if (view == nullptr) return kCmCancel;
  View* raw = Insert(std::move(view));
  FollowCommands(raw);
  const uint16_t answer = ExecView(raw);
  Remove(raw);
  return answer;
}

View* Program::ShowOnTop(std::unique_ptr<View> view) {
  if (view == nullptr) return nullptr;
  View* raw = Insert(std::move(view));
  // Painted at once, since the caller may be busy outside the event loop, where no idle pass would
  // show the view.
  UpdateScreen();
  return raw;
}

void Program::RemoveFromTop(View* view) {
  if (view != nullptr) Remove(view);
}

Palette Program::GetPalette() const { return Palette(palette_); }

void Program::SetScreenMode(uint16_t mode) {
  screen_mode_ = static_cast<uint16_t>(KindOf(loop_.palette_choice()) | (mode & kSmFont8x8));
  Relayout();
}

void Program::ScreenChanged() {}

Rect Program::WindowArea() const {
  return desktop_ != nullptr ? desktop_->GetBounds() : GetExtent();
}

void Program::Relayout() {
  screen_.Resize(terminal_->Width(), terminal_->Height());
  const Rect extent = ExtentFor(terminal_, screen_mode_);
  // A terminal of 100 by 40 in normal mode has a buffer of that size but a program of 100 by 25.
  // The redraw below follows even when the bounds are equal.
  if (extent != GetBounds()) ChangeBounds(extent);
  Redraw();
  ScreenChanged();
}

void Program::Suspend() { terminal_->Suspend(); }

void Program::Resume() {
  terminal_->Resume();
  Relayout();
}

void Program::Redraw() {
  terminal_->Invalidate();
  loop_.RequestScreenUpdate();
}

void Program::UpdateScreen() {
  // The terminal can change size before its resize item is taken in, so the buffer is matched
  // again here.
  if (screen_.width() != terminal_->Width() || screen_.height() != terminal_->Height()) {
    screen_.Resize(terminal_->Width(), terminal_->Height());
  }
  screen_.Clear(Cell{' ', 0x07});
  Canvas root(&screen_, {0, 0}, GetBounds());
  Draw(root);
  // The cursor of the focused view, when it is inside that view and all its owners.
  platform::CursorState cursor;
  const View* v = this;
  while (const Group* g = dynamic_cast<const Group*>(v)) {
    if (g->current() == nullptr) break;
    v = g->current();
  }
  if (v != this && v->GetState(kSfCursorVisible | kSfFocused)) {
    bool inside = v->GetExtent().Contains(v->cursor());
    const Point global = v->MakeGlobal(v->cursor());
    for (const View* o = v->owner(); o != nullptr && inside; o = o->owner()) {
      inside = o->MouseInView(global);
    }
    if (inside) {
      cursor.visible = true;
      cursor.block = v->GetState(kSfCursorInsert);
      cursor.x = global.x;
      cursor.y = global.y;
    }
  }
  terminal_->Present(screen_.cells(), screen_.width(), screen_.height(), cursor,
                     loop_.palette_choice() == PaletteChoice::kColor
                         ? platform::AttributeMode::kColor
                         : platform::AttributeMode::kMonochrome);
}

int Program::AddTimer(int interval_ms, std::function<void()> callback) {
  const int id = next_timer_id_++;
  timers_.push_back({id, std::max(1, interval_ms), terminal_->NowMilliseconds() + interval_ms,
                     std::move(callback)});
  return id;
}

void Program::RemoveTimer(int id) {
  timers_.erase(
      std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
      timers_.end());
}

bool Program::RunTimers() {
  const int64_t now = terminal_->NowMilliseconds();
  // The ids are collected first because a callback may add or remove timers, which would upset a
  // loop over the list.
  std::vector<int> due;
  for (const Timer& t : timers_) {
    if (now >= t.due_ms) due.push_back(t.id);
  }
  for (int id : due) {
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) continue;
    // Counted from now, so missed turns are not made up: a 100 ms timer due at 100 but run at 350
    // comes next at 450.
    it->due_ms = now + it->interval_ms;
    // A copy, so that a callback which removes its own timer does not destroy the function being
    // run.
    std::function<void()> callback = it->callback;
    callback();
  }
  return !due.empty();
}

void Program::IdleAgainWithin(int ms) {
  const int64_t due = terminal_->NowMilliseconds() + std::max(1, ms);
  if (idle_due_ms_ < 0 || due < idle_due_ms_) idle_due_ms_ = due;
}

int Program::WaitTimeout() const {
  int64_t wait = kLongestIdleWaitMs;
  if (buttons_ != 0) wait = kAutoRepeatMs;
  const int64_t now = terminal_->NowMilliseconds();
  // At least 1 ms, so an overdue moment does not give a zero or negative wait. With a button held
  // and a timer due in 20 ms the result is 20, not 55.
  if (idle_due_ms_ >= 0) wait = std::min<int64_t>(wait, std::max<int64_t>(1, idle_due_ms_ - now));
  for (const Timer& t : timers_)
    wait = std::min<int64_t>(wait, std::max<int64_t>(1, t.due_ms - now));
  return static_cast<int>(wait);
}

int64_t Program::Ticks() const {
  return static_cast<int64_t>(terminal_->NowMilliseconds() / kMillisecondsPerTick);
}

}  // namespace tui
