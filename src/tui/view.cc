/*
 * Implements the default behaviour of a view, much of it by walking up through owner_:
 * coordinates, colours, visibility, the event loop and the dialog host are found that way. Changes
 * of bounds or state do not paint at once; they end in DrawView, which asks the loop for a later
 * screen update. A view without an owner still gives usable answers, such as the colour palette
 * and every command enabled.
 */
#include "tui/view.h"

#include <algorithm>
#include <vector>

#include "tui/group.h"
#include "tui/loop_state.h"

namespace tui {
View::View(const Rect& bounds) : origin_(bounds.a), size_{bounds.width(), bounds.height()} {}

View::~View() = default;

// The upper left corner stays where the caller put it; a width or height out of range is corrected
// at the lower right corner only. ChangeBounds is skipped when nothing changes, but a redraw is
// requested either way.
void View::Locate(Rect bounds) {
  Point min, max;
  SizeLimits(&min, &max);
  bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, max.x);
  bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, max.y);
  if (bounds != GetBounds()) ChangeBounds(bounds);
  DrawView();
}

void View::MoveTo(int x, int y) { Locate(Rect(x, y, x + size_.x, y + size_.y)); }

void View::GrowTo(int width, int height) {
  Locate(Rect(origin_.x, origin_.y, origin_.x + width, origin_.y + height));
}

void View::ChangeBounds(const Rect& bounds) {
  origin_ = bounds.a;
  size_ = {bounds.width(), bounds.height()};
  DrawView();
}

void View::SizeLimits(Point* min, Point* max) const {
  *min = {0, 0};
  // Without an owner the limit is half of INT_MAX, so that adding an ordinary coordinate to it
  // does not overflow an int.
  if (owner_ != nullptr) {
    *max = owner_->size();
  } else {
    *max = {INT_MAX / 2, INT_MAX / 2};
  }
}

void View::OwnerResized(Point delta, const Rect&) { ChangeBounds(CalcBounds(delta)); }

Rect View::CalcBounds(Point delta) const {
  Rect r = GetBounds();
  // The owner already has its new size here, so subtracting delta gives back the old one, which
  // relative growth divides by.
  const Point old_owner = owner_ != nullptr ? owner_->size() - delta : Point{1, 1};
  auto grow = [&](int* value, int old_size, int d) {
    if (grow_mode_ & kGfGrowRel) {
      // Half the divisor is added to round to the nearest cell: an edge at 10 in an owner growing
      // from 80 to 100 becomes (10 * 100 + 40) / 80 = 13. An old size of 0 leaves the edge alone.
      if (old_size != 0) *value = (*value * (old_size + d) + old_size / 2) / old_size;
    } else {
      *value += d;
    }
  };
  if (grow_mode_ & kGfGrowLoX) grow(&r.a.x, old_owner.x, delta.x);
  if (grow_mode_ & kGfGrowHiX) grow(&r.b.x, old_owner.x, delta.x);
  if (grow_mode_ & kGfGrowLoY) grow(&r.a.y, old_owner.y, delta.y);
  if (grow_mode_ & kGfGrowHiY) grow(&r.b.y, old_owner.y, delta.y);
  Point min, max;
  SizeLimits(&min, &max);
  r.b.x = r.a.x + std::clamp(r.width(), min.x, max.x);
  r.b.y = r.a.y + std::clamp(r.height(), min.y, max.y);
  return r;
}

Point View::MakeGlobal(Point local) const {
  for (const View* v = this; v != nullptr; v = v->owner_) local = local + v->origin_;
  return local;
}

Point View::MakeLocal(Point global) const {
  for (const View* v = this; v != nullptr; v = v->owner_) global = global - v->origin_;
  return global;
}

bool View::MouseInView(Point global) const { return GetExtent().Contains(MakeLocal(global)); }

void View::SetState(uint16_t flag, bool enable) {
  const uint16_t old = state_;
  if (enable) {
    state_ |= flag;
  } else {
    state_ &= static_cast<uint16_t>(~flag);
  }
  // Setting a flag that is already set stops here, so it neither repeats the focus broadcast nor
  // asks for a redraw.
  if (old == state_) return;
  if ((flag & kSfFocused) && owner_ != nullptr) {
    Message(owner_, kEvBroadcast, enable ? kCmReceivedFocus : kCmReleasedFocus, this);
  }
  DrawView();
}

bool View::Exposed() const {
  for (const View* v = this; v != nullptr; v = v->owner_) {
    if (!(v->state_ & kSfVisible)) return false;
  }
  return true;
}

void View::Draw(Canvas& canvas) { canvas.Fill(GetExtent(), ' ', GetColor(1)); }

void View::DrawView() {
  if (LoopState* l = loop()) l->RequestScreenUpdate();
}

// Each palette on the way up translates the index for the next one: a palette holding 5 and 7
// turns index 2 into 7, and the next palette is then asked for its seventh entry. Views with an
// empty palette pass the index on unchanged. What the last palette yields is the attribute.
uint8_t View::GetColor(uint8_t index) const {
  if (index == 0) return kErrorAttribute;
  unsigned color = index;
  for (const View* v = this; v != nullptr; v = v->owner_) {
    const Palette p = v->GetPalette();
    if (p.empty()) continue;
    if (color == 0 || color > p.size()) return kErrorAttribute;
    // An entry of 0x80 or more held in a signed char would otherwise widen to a huge unsigned
    // value.
    color = static_cast<uint8_t>(p[color - 1]);
  }
  return color == 0 || color > 0xFF ? kErrorAttribute : static_cast<uint8_t>(color);
}

void View::HandleEvent(Event& event) {
  if (event.what == kEvMouseDown) {
    if (!(state_ & (kSfSelected | kSfDisabled)) && (options_ & kOfSelectable)) {
      // The press is also consumed when the focus is refused, so a derived class that calls this
      // first does not act on a click that failed to select it.
      if (!Focus() || !(options_ & kOfFirstClick)) ClearEvent(event);
    }
  }
}

void View::ClearEvent(Event& event) {
  event.what = kEvNothing;
  event.message.info = this;
}

void View::GetEvent(Event& event) {
  if (owner_ != nullptr) {
    owner_->GetEvent(event);
  } else {
    event = Event();
  }
}

void View::PutEvent(const Event& event) {
  if (owner_ != nullptr) owner_->PutEvent(event);
}

// Events of other kinds that arrive during the wait are dropped. kEvNothing ends it too and gives
// false, so a caller is not held when there is nothing more to read.
bool View::MouseEvent(Event& event, uint16_t mask) {
  do {
    GetEvent(event);
  } while (!(event.what & (mask | kEvMouseUp)) && event.what != kEvNothing);
  return event.what != kEvMouseUp && event.what != kEvNothing;
}

void View::EventError(Event& event) {
  if (owner_ != nullptr) owner_->EventError(event);
}

void View::Select() {
  if (!(options_ & kOfSelectable) || owner_ == nullptr) return;
  if (options_ & kOfTopSelect) owner_->BringToFront(this);
  owner_->SetCurrent(this);
}

// Owners are focused first, from the outside in, so a refusal further up stops the change before
// the current view at this level is asked. An owner that has already taken the focus keeps it if
// the view being left here then refuses.
bool View::Focus() {
  if (state_ & (kSfSelected | kSfModal)) return true;
  if (owner_ == nullptr) return true;
  if (!(options_ & kOfSelectable) || (state_ & kSfDisabled)) return false;
  if (!owner_->Focus()) return false;
  View* leaving = owner_->current();
  if (leaving != nullptr && leaving != this && (leaving->options_ & kOfValidate) &&
      !leaving->Valid(kCmReleasedFocus)) {
    return false;
  }
  Select();
  return true;
}

bool View::Valid(uint16_t) { return true; }

View* View::NextView() const {
  if (owner_ == nullptr) return nullptr;
  const auto& v = owner_->views();
  auto it = std::find(v.begin(), v.end(), this);
  if (it == v.end() || it + 1 == v.end()) return nullptr;
  return *(it + 1);
}

View* View::PrevView() const {
  if (owner_ == nullptr) return nullptr;
  const auto& v = owner_->views();
  auto it = std::find(v.begin(), v.end(), this);
  if (it == v.end() || it == v.begin()) return nullptr;
  return *(it - 1);
}

LoopState* View::loop() const { return owner_ != nullptr ? owner_->loop() : nullptr; }

DialogHost* View::dialog_host() const {
  return owner_ != nullptr ? owner_->dialog_host() : nullptr;
}

// Having no loop counts as ended; otherwise a loop such as the one in Window::MoveWithKeyboard
// would spin on empty events.
bool View::InputEnded() const {
  const LoopState* l = loop();
  return l == nullptr || l->input_ended();
}

void View::Beep() const {
  if (LoopState* l = loop()) l->Beep();
}

PaletteChoice View::palette_choice() const {
  const LoopState* l = loop();
  return l != nullptr ? l->palette_choice() : PaletteChoice::kColor;
}

bool View::CommandEnabled(uint16_t command) const {
  const LoopState* l = loop();
  return l == nullptr || l->commands().Has(command);
}

uint16_t View::Execute() { return kCmCancel; }

// The command is forwarded to the innermost modal view. The test against this keeps that view from
// calling itself without end if it comes here.
void View::EndModal(uint16_t command) {
  const LoopState* l = loop();
  View* top = l != nullptr ? l->TopModal() : nullptr;
  if (top != nullptr && top != this) top->EndModal(command);
}

uint16_t View::GetHelpCtx() const {
  if (state_ & kSfDragging) return kHcDragging;
  return help_ctx_;
}

void View::GetData(void*) const {}

void View::SetData(const void*) {}

void* Message(View* receiver, uint16_t what, uint16_t command, void* info) {
  if (receiver == nullptr) return nullptr;
  Event e;
  e.what = what;
  e.message = {command, info};
  receiver->HandleEvent(e);
  return e.what == kEvNothing ? e.message.info : nullptr;
}

}  // namespace tui
