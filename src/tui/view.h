// The view: the base of everything on the screen. A view has bounds in its owner's coordinates,
// state and option flags, draws itself into a Canvas with colours from its palette (mapped
// through the owner chain), takes events, has a help context and may carry data for a dialog's
// data record. Groups (tui/group.h) hold views; the application (tui/program.h) holds them all.
#ifndef FRISTWARTE_TUI_VIEW_H_
#define FRISTWARTE_TUI_VIEW_H_

#include <cstddef>
#include <cstdint>

#include "tui/cell_buffer.h"
#include "tui/events.h"
#include "tui/geometry.h"
#include "tui/palette.h"

namespace tui {

class DialogHost;
class Group;
class LoopState;

// State flags.
enum ViewState : uint16_t {
  kSfVisible = 0x001,
  kSfCursorVisible = 0x002,
  kSfCursorInsert = 0x004,  // block cursor
  kSfShadow = 0x008,
  kSfActive = 0x010,    // the window (or its owner chain) is the active one
  kSfSelected = 0x020,  // the current view of its owner
  kSfFocused = 0x040,   // selected, and every owner up to the application is focused
  kSfDragging = 0x080,
  kSfDisabled = 0x100,  // takes neither focus nor keys nor mouse
  kSfModal = 0x200,
  kSfExposed = 0x800,  // inserted into a group that is itself shown
};

// Option flags.
enum ViewOption : uint16_t {
  kOfSelectable = 0x001,
  kOfTopSelect = 0x002,   // selecting it brings it in front of its siblings (windows)
  kOfFirstClick = 0x004,  // the click that selects it is also handled by it
  kOfFramed = 0x008,
  kOfPreProcess = 0x010,   // sees focused events before the current view
  kOfPostProcess = 0x020,  // sees focused events after the current view (hot keys)
  kOfTileable = 0x080,
  kOfCenterX = 0x100,
  kOfCenterY = 0x200,
  kOfCentered = 0x300,
  kOfValidate = 0x400,  // checked with Valid(kCmReleasedFocus) before it loses the focus
};

// How a view follows a change of its owner's size.
enum GrowMode : uint8_t {
  kGfGrowLoX = 0x01,
  kGfGrowLoY = 0x02,
  kGfGrowHiX = 0x04,
  kGfGrowHiY = 0x08,
  kGfGrowAll = 0x0F,
  kGfGrowRel = 0x10,  // proportionally
};

constexpr uint16_t kHcNoContext = 0;
constexpr uint16_t kHcDragging = 1;

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // --- Geometry. Bounds are in the owner's coordinates; the extent is (0,0,width,height).
  Rect GetBounds() const { return Rect(origin_, origin_ + size_); }
  Rect GetExtent() const { return Rect(0, 0, size_.x, size_.y); }
  Point origin() const { return origin_; }
  Point size() const { return size_; }
  // Moves and sizes the view, kept within its size limits; redraws.
  void Locate(Rect bounds);
  void MoveTo(int x, int y);
  void GrowTo(int width, int height);
  // Sets the bounds without limits; groups lay out their views again here.
  virtual void ChangeBounds(const Rect& bounds);
  virtual void SizeLimits(Point* min, Point* max) const;
  // The bounds this view takes when its owner's size changes by delta (grow mode).
  Rect CalcBounds(Point delta) const;
  // Follows a change of its owner's size by delta: a view takes its CalcBounds. window_area is
  // where the owner keeps its windows, in the owner's coordinates; a window keeps within it.
  virtual void OwnerResized(Point delta, const Rect& window_area);
  Point MakeGlobal(Point local) const;
  Point MakeLocal(Point global) const;
  bool MouseInView(Point global) const;

  // --- Flags.
  uint16_t state() const { return state_; }
  bool GetState(uint16_t flags) const { return (state_ & flags) == flags; }
  // Changes a state flag; views that react (focus, disabling) override and call the base.
  virtual void SetState(uint16_t flag, bool enable);
  uint16_t options() const { return options_; }
  void set_options(uint16_t options) { options_ = options; }
  uint8_t grow_mode() const { return grow_mode_; }
  void set_grow_mode(uint8_t mode) { grow_mode_ = mode; }
  uint16_t event_mask() const { return event_mask_; }
  void set_event_mask(uint16_t mask) { event_mask_ = mask; }
  void Show() { SetState(kSfVisible, true); }
  void Hide() { SetState(kSfVisible, false); }
  bool Exposed() const;

  // --- Drawing. Draw paints the whole view; it is called whenever the screen is rendered.
  virtual void Draw(Canvas& canvas);
  // Asks for the screen to be rendered again (the next time no event waits).
  void DrawView();
  virtual Palette GetPalette() const { return {}; }
  // The attribute of colour index (1-based) of this view's palette, mapped up the owner chain.
  // An index that a palette along the way lacks gives kErrorAttribute.
  uint8_t GetColor(uint8_t index) const;
  // The hardware cursor, shown at this position while the view is focused and kSfCursorVisible.
  void SetCursor(int x, int y) { cursor_ = {x, y}; }
  Point cursor() const { return cursor_; }
  void ShowCursor() { SetState(kSfCursorVisible, true); }
  void HideCursor() { SetState(kSfCursorVisible, false); }

  // --- Events.
  // The base handling: a mouse press on a selectable view focuses it (the press is consumed
  // unless kOfFirstClick is set).
  virtual void HandleEvent(Event& event);
  // Marks the event as handled by this view (its message info becomes this view).
  void ClearEvent(Event& event);
  virtual void GetEvent(Event& event);
  virtual void PutEvent(const Event& event);
  // Waits for the next mouse event of the kinds in mask (or the release); false at the release.
  bool MouseEvent(Event& event, uint16_t mask);
  // An unhandled event of a modal view; the base passes it to the owner.
  virtual void EventError(Event& event);

  // --- Focus.
  // Makes the view the current one of its owner without validating the view being left.
  void Select();
  // Focuses the view and its owners. Refused (false) when the view being left has kOfValidate
  // and its Valid(kCmReleasedFocus) says no, or the view is not selectable.
  bool Focus();
  // Validity for a command: kCmReleasedFocus when leaving, kCmOK and others when closing,
  // kCmValid after construction. The base says yes.
  virtual bool Valid(uint16_t command);
  Group* owner() const { return owner_; }
  // The next and previous views in the owner's insertion order (nullptr at the ends).
  View* NextView() const;
  View* PrevView() const;

  // --- The loop. The event loop this view's tree belongs to, found through the owners (the
  // program answers for itself); nullptr for a view that is not inserted into a running tree.
  virtual LoopState* loop() const;
  // The host of this tree's dialogs, found the same way; nullptr without one.
  virtual DialogHost* dialog_host() const;
  // True when no more input will come: the loop's input has ended, or the view has no loop to
  // wait for input in.
  bool InputEnded() const;
  // Rings the bell of the loop's terminal (nothing without a loop).
  void Beep() const;
  // The loop's palette choice; colour without a loop.
  PaletteChoice palette_choice() const;
  // Whether the loop's program has the command enabled; every command is without a loop.
  bool CommandEnabled(uint16_t command) const;

  // --- Modal execution.
  // The modal loop; the base view returns kCmCancel at once. Groups run until EndModal.
  virtual uint16_t Execute();
  // Ends the innermost modal view's loop with the command.
  virtual void EndModal(uint16_t command);

  // --- Help.
  uint16_t help_ctx() const { return help_ctx_; }
  void set_help_ctx(uint16_t ctx) { help_ctx_ = ctx; }
  // The context to show help for: the focused view's, else the owner's.
  virtual uint16_t GetHelpCtx() const;

  // --- Data records. A dialog's record is the data of its data-carrying views in insertion
  // order, each placed at the next multiple of its alignment, like the members of a C++ struct.
  virtual size_t DataSize() const { return 0; }
  virtual size_t DataAlignment() const { return 1; }
  virtual void GetData(void* record) const;
  virtual void SetData(const void* record);

 protected:
  friend class Group;
  Group* owner_ = nullptr;
  Point origin_;
  Point size_;
  Point cursor_;
  uint16_t state_ = kSfVisible;
  uint16_t options_ = 0;
  uint16_t event_mask_ = kEvMouseDown | kEvKeyDown | kEvCommand | kEvBroadcast | kEvMouseWheel;
  uint16_t help_ctx_ = kHcNoContext;
  uint8_t grow_mode_ = 0;
};

// Sends an event to a view at once. Returns the info of the event if a view handled it (by
// default the handling view), nullptr otherwise or when receiver is nullptr.
void* Message(View* receiver, uint16_t what, uint16_t command, void* info);

}  // namespace tui

#endif  // FRISTWARTE_TUI_VIEW_H_
