// A group: a view that holds views. Insertion order is the tab order and the drawing order (the
// last inserted is drawn on top); one of the views is the current one and has the focus when the
// group has it. Keys and commands go to the current view (with pre- and post-processing views
// before and after it), mouse events to the topmost view under the mouse, broadcasts to all.
// A group owns its views.
#ifndef FRISTWARTE_TUI_GROUP_H_
#define FRISTWARTE_TUI_GROUP_H_

#include <memory>
#include <vector>

#include "tui/view.h"

namespace tui {

enum class Phase { kFocused, kPreProcess, kPostProcess };

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  // Inserts a view on top of the others and takes ownership; returns it for further set-up. A
  // view with kOfCenterX/kOfCenterY is centred in the group. The first selectable view inserted
  // becomes the current one.
  template <typename T>
  T* Insert(std::unique_ptr<T> view) {
    T* raw = view.get();
    InsertView(std::unique_ptr<View>(std::move(view)), nullptr);
    return raw;
  }
  // Inserts in front of (below) another view of this group, or on top when before is nullptr.
  View* InsertBefore(std::unique_ptr<View> view, View* before);
  // Takes a view out of the group and gives it back to the caller (nullptr if not a member).
  std::unique_ptr<View> Remove(View* view);

  const std::vector<View*>& views() const { return order_; }
  View* current() const { return current_; }
  // The first view of the insertion order (nullptr when empty).
  View* First() const { return order_.empty() ? nullptr : order_.front(); }
  // The phase of the event being delivered: a control that reacts to its hot key as a plain
  // letter does so only in the post-processing phase, after the focused view had its chance.
  Phase phase() const { return phase_; }

  // Makes a view current (nullptr: none) without validation.
  void SetCurrent(View* view);
  // Which way SelectNext goes through the tab order (the insertion order).
  enum class TabOrder { kForwards, kBackwards };
  // Moves the focus to the next (or previous) selectable view in tab order, validating the view
  // being left. Returns false when there is none or the move was refused.
  bool SelectNext(TabOrder direction);
  // Moves a view to the top of the drawing order (windows brought to the front).
  void BringToFront(View* view);
  // Moves a view just above another in the drawing order (nullptr: to the very bottom).
  void SendToBack(View* view, View* above);
  // The drawing order, bottom first.
  const std::vector<View*>& z_order() const { return z_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(uint16_t flag, bool enable) override;
  void ChangeBounds(const Rect& bounds) override;
  // Where this group keeps its windows, in its own coordinates: its whole extent.
  virtual Rect WindowArea() const { return GetExtent(); }
  // kCmReleasedFocus asks the current view only; every other command asks every view in order
  // and stops at the first that refuses.
  bool Valid(uint16_t command) override;
  uint16_t GetHelpCtx() const override;

  // Runs the modal loop until EndModal; returns the command.
  uint16_t Execute() override;
  void EndModal(uint16_t command) override;
  // Runs a view of this group (or one inserted into it now) modally: it becomes current and
  // modal, its loop runs, and the previous current view is restored. Returns the ending command.
  uint16_t ExecView(View* view);

  size_t DataSize() const override;
  size_t DataAlignment() const override;
  void GetData(void* record) const override;
  void SetData(const void* record) override;

 protected:
  // Draws the views in drawing order into the canvas, with their shadows.
  void DrawSubViews(Canvas& canvas);
  uint16_t end_state_ = 0;

 private:
  void InsertView(std::unique_ptr<View> view, View* before);
  void Deliver(View* view, Event& event);

  std::vector<std::unique_ptr<View>> owned_;
  std::vector<View*> order_;  // insertion (tab) order
  std::vector<View*> z_;      // drawing order, bottom first
  View* current_ = nullptr;
  Phase phase_ = Phase::kFocused;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_GROUP_H_
