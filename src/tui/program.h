// The application object: the root group with the desktop, the menu bar and the status line, the
// event loop (idle calls when no event waits, timers, mouse repeats, the screen rendered and sent
// to the terminal before waiting), modal execution of dialogs with a data record, the palette and
// the screen mode. It owns the loop state its views share (tui/loop_state.h) and is the host of
// the dialogs it runs (tui/dialog_host.h), which it hands to the dialog functions.
//
// A derived application overrides the Create... operations and calls Initialize() in its
// constructor's body (the virtual calls reach the derived class only from there).
#ifndef FRISTWARTE_TUI_PROGRAM_H_
#define FRISTWARTE_TUI_PROGRAM_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "tui/cell_buffer.h"
#include "tui/command_set.h"
#include "tui/desktop.h"
#include "tui/dialog_host.h"
#include "tui/group.h"
#include "tui/history_store.h"
#include "tui/loop_state.h"
#include "tui/menu.h"
#include "tui/status_line.h"
#include "tui/window.h"

namespace tui {

// Screen modes: the low byte is the kind of screen, bit 0x100 asks for the tall mode (43/50
// lines on a PC screen, the terminal's whole height here).
constexpr uint16_t kSmBlackWhite = 0x0002;
constexpr uint16_t kSmColor = 0x0003;
constexpr uint16_t kSmMono = 0x0007;
constexpr uint16_t kSmFont8x8 = 0x0100;

// The double-click time a new program starts with, in timer ticks of 1/18.2 s.
constexpr int kDefaultDoubleClickTicks = 8;

// Milliseconds per timer tick (1/18.2 s).
constexpr double kMillisecondsPerTick = 1000.0 / 18.2064893;

class Program : public Group, public DialogHost {
 public:
  // The terminal is not owned and must outlive the application.
  explicit Program(platform::Terminal* terminal);
  ~Program() override;

  // Builds desktop, status line and menu bar through the Create operations. REQUIRES: called
  // once, before Run.
  void Initialize();
  virtual std::unique_ptr<Desktop> CreateDesktop(const Rect& bounds);
  // The default status line holds the standard invisible keys only.
  virtual std::unique_ptr<StatusLine> CreateStatusLine(const Rect& bounds);
  // The default menu bar is empty.
  virtual std::unique_ptr<MenuBar> CreateMenuBar(const Rect& bounds);

  Desktop* desktop() const { return desktop_; }
  MenuBar* menu_bar() const { return menu_bar_; }
  StatusLine* status_line() const { return status_line_; }
  platform::Terminal* terminal() const { return terminal_; }

  // Runs the event loop until kCmQuit (or the end of input); returns the ending command.
  uint16_t Run();

  // Every event of the program passes here, also inside modal dialogs: events put back come
  // first, then terminal input; while none waits, Idle runs and the screen is sent. Keys, and
  // clicks on the status line, go to the status line before they are returned.
  void GetEvent(Event& event) override;
  // Puts an event into the queue; it comes before terminal input, in order.
  void PutEvent(const Event& event) override;
  // Work done whenever no event waits: the command-set broadcast and the timers. Afterwards the
  // program waits for input, a signal or the next timer, mouse repeat or IdleAgainWithin.
  virtual void Idle();
  // kCmQuit ends Run; Alt-1 to Alt-9 select the window of that number.
  void HandleEvent(Event& event) override;
  void EventError(Event& event) override;
  // Help context: the highlighted menu item while the menu runs, else the focused view's.
  uint16_t GetHelpCtx() const override;

  // Runs a dialog (or any view) modally on the desktop: with data, its views are set from the
  // record first, and the record is written back only when it ends with kCmOK. The view is
  // destroyed afterwards. Returns the ending command.
  uint16_t ExecuteDialog(std::unique_ptr<View> view, void* data) override;
  // Runs a view modally in front of everything the application shows, the boxes of an open menu
  // included (the help window), placed on the desktop's area as ExecuteDialog would place it.
  // The view is destroyed afterwards. Returns the ending command.
  uint16_t ExecuteInFront(std::unique_ptr<View> view);
  // Inserts a window into the desktop and focuses it.
  Window* InsertWindow(std::unique_ptr<Window> window);

  // The application palette of the current choice (127 entries, or more for a derived
  // application). The base returns palette().
  Palette GetPalette() const override;
  std::string& palette() { return palette_; }
  const std::string& palette() const { return palette_; }

  // Screen mode word. The kind of screen follows the terminal (monochrome without colours,
  // black-and-white when NO_COLOR is set and not empty, colour otherwise); only the line bit of
  // a mode set here takes effect. Every change re-lays the application.
  uint16_t screen_mode() const { return screen_mode_; }
  void SetScreenMode(uint16_t mode);
  PaletteChoice palette_choice() const override { return loop_.palette_choice(); }
  // Called after the extent changed (terminal resize, line mode); the base does nothing.
  virtual void ScreenChanged();
  // Windows in front of the desktop (help, boxes over an open menu) keep within the desktop's
  // area, between menu bar and status line.
  Rect WindowArea() const override;

  // Gives the terminal back for a shell and takes it again with a full redraw.
  void Suspend();
  void Resume();
  // Sends every cell again at the next update.
  void Redraw() override;
  // Renders all views into the screen image and presents it to the terminal now.
  void UpdateScreen();
  const CellBuffer& screen() const { return screen_; }

  // The mouse settings that the event fetch applies: two presses within this many timer ticks
  // make a double click, and swapped buttons exchange left and right. The mouse dialog and the
  // desktop settings set them.
  int double_click_ticks() const { return double_click_ticks_; }
  void set_double_click_ticks(int ticks) { double_click_ticks_ = ticks; }
  bool mouse_buttons_swapped() const { return buttons_swapped_; }
  void set_mouse_buttons_swapped(bool swapped) { buttons_swapped_ = swapped; }

  // The commands enabled in this program; a change is broadcast at the next idle moment.
  EnabledCommands& commands() { return loop_.commands(); }
  const EnabledCommands& commands() const { return loop_.commands(); }
  // The texts entered into the input lines of this program's histories.
  HistoryStore& history() { return loop_.history(); }
  const HistoryStore& history() const { return loop_.history(); }

  // The root of the view tree answers for the loop and the dialogs' host itself.
  LoopState* loop() const override { return &loop_; }
  DialogHost* dialog_host() const override { return const_cast<Program*>(this); }

  // The rest of the dialogs' host.
  std::optional<Point> DesktopSize() const override;
  Rect StatusLineRow() const override;
  uint16_t ExecuteOnTop(std::unique_ptr<View> view) override;
  View* ShowOnTop(std::unique_ptr<View> view) override;
  void RemoveFromTop(View* view) override;

  // Timers run from the idle call: the callback runs every interval_ms. Returns an id.
  int AddTimer(int interval_ms, std::function<void()> callback);
  void RemoveTimer(int id);
  // The time of the terminal's clock in timer ticks.
  int64_t Ticks() const;

 protected:
  // Asked by idle work that has something to do at a later moment (the clock's next second):
  // the wait for input that follows ends after at most ms milliseconds.
  void IdleAgainWithin(int ms);

 private:
  struct Timer {
    int id;
    int interval_ms;
    int64_t due_ms;
    std::function<void()> callback;
  };
  void Relayout();
  // Runs a view of host modally with the data record (nullptr: none) and removes it.
  uint16_t ExecuteIn(Group* host, View* view, void* data);
  void TakeInput(const std::vector<platform::InputItem>& burst);
  // A typed character that the code page lacks: the bell, and a notice in the status line.
  void RefuseCharacter();
  void TakeMouse(const platform::MouseReport& report);
  bool RunTimers();
  int WaitTimeout() const;

  // A view starts to run in this program: its buttons take the enabled commands.
  void FollowCommands(View* view);

  platform::Terminal* terminal_;
  // Mutable: views reach it through const owner pointers while they draw.
  mutable LoopState loop_;
  int double_click_ticks_ = kDefaultDoubleClickTicks;
  bool buttons_swapped_ = false;
  Desktop* desktop_ = nullptr;
  MenuBar* menu_bar_ = nullptr;
  StatusLine* status_line_ = nullptr;
  std::deque<Event> pending_;  // put back by views: before terminal input
  std::deque<Event> input_;    // decoded terminal input
  std::string palette_;
  uint16_t screen_mode_ = kSmColor;
  CellBuffer screen_;
  std::vector<Timer> timers_;
  int next_timer_id_ = 1;
  int64_t idle_due_ms_ = -1;  // asked by IdleAgainWithin for the next wait; -1: not asked
  // Mouse state.
  uint8_t buttons_ = 0;
  Point mouse_where_;
  int64_t last_press_ms_ = -1000000;
  Point last_press_where_;
  uint8_t last_press_button_ = 0;
  bool last_was_double_ = false;
  int64_t last_mouse_ms_ = 0;
  int64_t last_auto_ms_ = 0;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_PROGRAM_H_
