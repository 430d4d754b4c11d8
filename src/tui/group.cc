/*
 * Makes a set of child views act as one view: it draws them, routes events, passes state changes
 * on and runs modal loops. owned_ holds the views in order of insertion, order_ gives the tab,
 * broadcast and data-record order, and z_ runs from back to front for drawing and mouse hits;
 * inserting and removing must keep all three in step. SetCurrent moves selection and focus
 * together, and keys and commands follow current_. ExecView runs a child's Execute, which for a
 * group loops until EndModal stores a nonzero command.
 */
#include "tui/group.h"

#include <algorithm>

#include "tui/loop_state.h"

namespace tui {
namespace {

// Rounds up to the next multiple: offset 1 with alignment 2 gives (1 + 1) / 2 * 2 = 2, while
// offset 12 stays 12.
size_t AlignUp(size_t offset, size_t alignment) {
  if (alignment <= 1) return offset;
  return (offset + alignment - 1) / alignment * alignment;
}

bool CanTakeFocus(const View* v) {
  return (v->options() & kOfSelectable) && v->GetState(kSfVisible) && !v->GetState(kSfDisabled);
}

}  // namespace

Group::Group(const Rect& bounds) : View(bounds) {}

Group::~Group() {
  current_ = nullptr;
  // Views go in reverse order of insertion, each while its owner still exists.
  while (!owned_.empty()) owned_.pop_back();
}

// Takes ownership of a non-null view. Without before, or when before is not in the group, the view
// goes last in order_ and frontmost in z_. The first view able to take the focus becomes current.
void Group::InsertView(std::unique_ptr<View> view, View* before) {
  View* raw = view.get();
  raw->owner_ = this;
  if (raw->options_ & kOfCenterX) raw->origin_.x = (size_.x - raw->size_.x) / 2;
  if (raw->options_ & kOfCenterY) raw->origin_.y = (size_.y - raw->size_.y) / 2;
  owned_.push_back(std::move(view));
  auto at_order = before ? std::find(order_.begin(), order_.end(), before) : order_.end();
  order_.insert(at_order, raw);
  auto at_z = before ? std::find(z_.begin(), z_.end(), before) : z_.end();
  z_.insert(at_z, raw);
  if (current_ == nullptr && CanTakeFocus(raw)) SetCurrent(raw);
  DrawView();
}

View* Group::InsertBefore(std::unique_ptr<View> view, View* before) {
  View* raw = view.get();
  InsertView(std::move(view), before);
  return raw;
}

std::unique_ptr<View> Group::Remove(View* view) {
  auto it = std::find_if(owned_.begin(), owned_.end(),
                         [view](const std::unique_ptr<View>& p) { return p.get() == view; });
  if (it == owned_.end()) return nullptr;
  if (current_ == view) {
    // Deselect while the view is still listed and owned, so that it hears of its lost states
    // before it leaves.
    SetCurrent(nullptr);
    // The focus goes to the topmost selectable view left (the window behind, say).
    for (auto z = z_.rbegin(); z != z_.rend(); ++z) {
      if (*z != view && CanTakeFocus(*z)) {
        SetCurrent(*z);
        break;
      }
    }
  }
  std::unique_ptr<View> out = std::move(*it);
  owned_.erase(it);
  order_.erase(std::find(order_.begin(), order_.end(), view));
  z_.erase(std::find(z_.begin(), z_.end(), view));
  out->owner_ = nullptr;
  // SetState gives kSfActive to every child, so even a view that was not current can still carry
  // it here.
  out->state_ &= static_cast<uint16_t>(~(kSfSelected | kSfFocused | kSfActive));
  DrawView();
  return out;
}

// The old view gives up focus, active and selected in that order, and the new one gains them in
// reverse. Focus and active are passed on only if the group has them itself. Nothing here asks the
// old view whether it may be left.
void Group::SetCurrent(View* view) {
  if (current_ == view) return;
  View* old = current_;
  if (old != nullptr) {
    if (state_ & kSfFocused) old->SetState(kSfFocused, false);
    if (state_ & kSfActive) old->SetState(kSfActive, false);
    old->SetState(kSfSelected, false);
  }
  current_ = view;
  if (view != nullptr) {
    view->SetState(kSfSelected, true);
    if (state_ & kSfActive) view->SetState(kSfActive, true);
    if (state_ & kSfFocused) view->SetState(kSfFocused, true);
  }
}

bool Group::SelectNext(TabOrder direction) {
  if (order_.empty()) return false;
  const bool forwards = direction == TabOrder::kForwards;
  const int n = static_cast<int>(order_.size());
  // With no current view the start lies one step outside the walk, so forwards tries index 0 first
  // and backwards n - 1.
  int start = n - 1;
  if (current_ != nullptr) {
    start = static_cast<int>(std::find(order_.begin(), order_.end(), current_) - order_.begin());
  } else if (!forwards) {
    start = 0;
  }
  for (int step = 1; step <= n; ++step) {
    // The second + n is needed because C++ remainders can be negative: from 0 backwards among 3
    // views, -1 % 3 is -1, which becomes 2.
    const int i = ((start + (forwards ? step : -step)) % n + n) % n;
    View* v = order_[i];
    if (v == current_) return false;
    if (CanTakeFocus(v)) return v->Focus();
  }
  return false;
}

// Puts the view directly in front of above, or at the very back if above is null or not listed.
// With z_ {p, q, r}, sending r with above p gives {p, r, q}. order_ keeps its order, so tabbing
// and data records are unaffected.
void Group::SendToBack(View* view, View* above) {
  auto it = std::find(z_.begin(), z_.end(), view);
  if (it == z_.end()) return;
  z_.erase(it);
  auto at = above ? std::find(z_.begin(), z_.end(), above) : z_.end();
  z_.insert(at == z_.end() ? z_.begin() : at + 1, view);
  DrawView();
}

void Group::BringToFront(View* view) {
  auto it = std::find(z_.begin(), z_.end(), view);
  if (it == z_.end() || it + 1 == z_.end()) return;
  z_.erase(it);
  z_.push_back(view);
  DrawView();
}

void Group::Draw(Canvas& canvas) { DrawSubViews(canvas); }

void Group::DrawSubViews(Canvas& canvas) {
  for (View* v : z_) {
    if (!(v->state_ & kSfVisible)) continue;
    const Rect b = v->GetBounds();
    Canvas sub = canvas.Sub(b);
    if (!sub.clip().empty()) v->Draw(sub);
    if (v->state_ & kSfShadow) {
      const uint8_t shade = ShadowAttribute(palette_choice());
      // The shadow is two columns wide at the right and one row high below. A view at (25,8,55,16)
      // shades (55,9,57,17) and (27,16,55,17); the strips meet without overlapping, so no cell is
      // shaded twice. Views further forward are drawn later and cover it.
      canvas.Shade(Rect(b.b.x, b.a.y + 1, b.b.x + 2, b.b.y + 1), shade);
      canvas.Shade(Rect(b.a.x + 2, b.b.y, b.b.x, b.b.y + 1), shade);
    }
  }
}

void Group::Deliver(View* view, Event& event) {
  if (view == nullptr) return;
  // A disabled view still hears broadcasts (so that it can follow the command set).
  if ((view->state_ & kSfDisabled) && (event.what & (kEvMouse | kEvFocused))) return;
  if (!(event.what & view->event_mask_)) return;
  view->HandleEvent(event);
}

// Keys and commands pass through pre-process views, the current view and post-process views until
// one clears the event; phase_ tells a view which pass is running. Mouse events go to one view,
// broadcasts to all.
void Group::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == kEvNothing) return;
  if (event.what & kEvFocused) {
    phase_ = Phase::kPreProcess;
    const std::vector<View*> views = order_;
    for (View* v : views) {
      if (event.what == kEvNothing) break;
      if (v->options_ & kOfPreProcess) Deliver(v, event);
    }
    phase_ = Phase::kFocused;
    if (event.what != kEvNothing) Deliver(current_, event);
    phase_ = Phase::kPostProcess;
    for (View* v : views) {
      if (event.what == kEvNothing) break;
      if (v->options_ & kOfPostProcess) Deliver(v, event);
    }
    phase_ = Phase::kFocused;
  } else if (event.what & kEvMouse) {
    phase_ = Phase::kFocused;
    for (auto it = z_.rbegin(); it != z_.rend(); ++it) {
      View* v = *it;
      if ((v->state_ & kSfVisible) && v->GetBounds().Contains(MakeLocal(event.mouse.where))) {
        Deliver(v, event);
        // The search ends at the frontmost visible view under the mouse, even if Deliver withheld
        // the event from it, so a disabled view still shields those behind.
        break;
      }
    }
  } else if (event.what & kEvBroadcast) {
    phase_ = Phase::kFocused;
    // Receivers may insert or remove views, so the loop walks a copy and compares each pointer
    // with the live order_ before using it.
    const std::vector<View*> views = order_;
    for (View* v : views) {
      if (event.what == kEvNothing) break;
      // A view removed by an earlier receiver is skipped.
      if (std::find(order_.begin(), order_.end(), v) == order_.end()) continue;
      Deliver(v, event);
    }
  }
}

// Active and dragging apply to every child, but focus only to the current one, so a single chain
// of focused views runs down the tree.
void Group::SetState(uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & (kSfActive | kSfDragging)) {
    for (View* v : order_) v->SetState(flag & (kSfActive | kSfDragging), enable);
  }
  if ((flag & kSfFocused) && current_ != nullptr) current_->SetState(kSfFocused, enable);
}

void Group::ChangeBounds(const Rect& bounds) {
  // Only a change of size reaches the children; a pure move gives delta (0,0). Going from 80x25 to
  // 100x30 gives (20,5).
  const Point delta = Point{bounds.width(), bounds.height()} - size_;
  origin_ = bounds.a;
  size_ = {bounds.width(), bounds.height()};
  if (delta.x != 0 || delta.y != 0) {
    // The area is asked for each view anew: a view before may be the one that holds it.
    for (View* v : order_) v->OwnerResized(delta, WindowArea());
  }
  DrawView();
}

// Leaving a view asks just the current one, and only if it has kOfValidate. Any other command asks
// the views in order_ and stops at the first refusal, so later views are not asked.
bool Group::Valid(uint16_t command) {
  if (command == kCmReleasedFocus) {
    if (current_ != nullptr && (current_->options_ & kOfValidate)) {
      return current_->Valid(command);
    }
    return true;
  }
  const std::vector<View*> views = order_;
  for (View* v : views) {
    if (!v->Valid(command)) return false;
  }
  return true;
}

uint16_t Group::GetHelpCtx() const {
  uint16_t h = kHcNoContext;
  if (current_ != nullptr) h = current_->GetHelpCtx();
  if (h == kHcNoContext) h = View::GetHelpCtx();
  return h;
}

uint16_t Group::Execute() {
  // Zero means still running, so a modal group cannot be ended with command 0 (kCmValid).
  end_state_ = 0;
  do {
    Event e;
    GetEvent(e);
    if (e.what == kEvNothing && InputEnded()) {
      // Nothing more will come (a closed terminal, a test script played out): every modal loop
      // ends as if cancelled.
      end_state_ = kCmCancel;
      break;
    }
    HandleEvent(e);
    if (e.what != kEvNothing) EventError(e);
  } while (end_state_ == 0);
  return end_state_;
}

void Group::EndModal(uint16_t command) {
  if (state_ & kSfModal) {
    end_state_ = command;
  } else {
    View::EndModal(command);
  }
}

// The view must already be in this group. Its options and the former current view are put back
// afterwards, and PushModal and PopModal must stay paired around Execute.
uint16_t Group::ExecView(View* view) {
  if (view == nullptr) return kCmCancel;
  const uint16_t saved_options = view->options_;
  View* saved_current = current_;
  view->options_ |= kOfSelectable;
  view->SetState(kSfModal, true);
  BringToFront(view);
  SetCurrent(view);
  LoopState* l = loop();
  if (l != nullptr) l->PushModal(view);
  const uint16_t result = view->Execute();
  if (l != nullptr) l->PopModal();
  view->SetState(kSfModal, false);
  view->options_ = saved_options;
  if (saved_current != nullptr && saved_current != view &&
      std::find(order_.begin(), order_.end(), saved_current) != order_.end()) {
    SetCurrent(saved_current);
  }
  return result;
}

// Lays the record out like a struct, skipping views without data: sizes 1, 10 and 10 with
// alignments 1, 2 and 2 start at 0, 2 and 12 and end at 22. No padding is added after the last
// field. GetData and SetData must compute the same offsets.
size_t Group::DataSize() const {
  size_t offset = 0;
  for (const View* v : order_) {
    const size_t n = v->DataSize();
    if (n == 0) continue;
    offset = AlignUp(offset, v->DataAlignment()) + n;
  }
  return offset;
}

// The strictest alignment among the children with data, as for a struct, so that a nested group
// lands on the right offset in its owner's record.
size_t Group::DataAlignment() const {
  size_t a = 1;
  for (const View* v : order_) {
    if (v->DataSize() != 0) a = std::max(a, v->DataAlignment());
  }
  return a;
}

// The record must have room for DataSize() bytes; padding between fields is left untouched.
void Group::GetData(void* record) const {
  size_t offset = 0;
  for (const View* v : order_) {
    const size_t n = v->DataSize();
    if (n == 0) continue;
    offset = AlignUp(offset, v->DataAlignment());
    v->GetData(static_cast<char*>(record) + offset);
    offset += n;
  }
}

void Group::SetData(const void* record) {
  size_t offset = 0;
  for (View* v : order_) {
    const size_t n = v->DataSize();
    if (n == 0) continue;
    offset = AlignUp(offset, v->DataAlignment());
    v->SetData(static_cast<const char*>(record) + offset);
    offset += n;
  }
}

}  // namespace tui
