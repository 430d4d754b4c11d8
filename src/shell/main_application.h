// The program's full-screen application: the menu tree, the status line with the due-list
// counters, the clock, free-memory and database-name indicators, the dispatch of every menu
// command, the on-line help, the DOS shell, the switch between 25 and 43/50 lines, and the
// automatic opening of the due lists after start-up or a check. The start-up creates it once
// after the console report (RunApplication).
#ifndef FRISTWARTE_SHELL_MAIN_APPLICATION_H_
#define FRISTWARTE_SHELL_MAIN_APPLICATION_H_

#include <cstdint>
#include <memory>
#include <string>

#include "customers/appointment_check.h"
#include "dialogs/search.h"
#include "platform/host.h"
#include "shell/indicator_views.h"
#include "shell/status_layout.h"
#include "shell/program_state.h"
#include "tui/program.h"

namespace shell {

// Menu commands of the program.
enum AppCommand : uint16_t {
  kCmInfo = 100,
  kCmCustomers = 110,
  kCmDunningList = customers::kDunningListCommand,
  kCmReminderList = customers::kReminderListCommand,
  kCmNoticeList = customers::kNoticeListCommand,
  kCmCheck = 120,
  kCmSwitchDatabase = 121,
  kCmTiming = 130,
  kCmDateTime = 140,
  kCmPrinterSetup = 141,
  kCmPrintOptions = 142,
  kCmMouse = 143,
  kCmColors = 144,
  kCmBackground = 145,
  kCmScreenLines = 146,
};

// Bits of the due lists still to be opened automatically.
enum PendingList : uint16_t { kNoticeBit = 1, kReminderBit = 2, kDunningBit = 4 };

// The application's own help context.
inline constexpr uint16_t kHcApplication = 2;

class MainApplication : public tui::Program, public customers::CheckUi {
 public:
  // Builds menu bar, status line, desktop and indicators and applies the stored desktop
  // settings, and attaches itself to the check while it lives. The host's pieces, the program
  // state and the terminal are not owned.
  MainApplication(const platform::Host& host, ProgramState& state, platform::Terminal* terminal);
  ~MainApplication() override;

  std::unique_ptr<tui::MenuBar> CreateMenuBar(const tui::Rect& bounds) override;
  std::unique_ptr<tui::StatusLine> CreateStatusLine(const tui::Rect& bounds) override;
  // Help on F1 (unless help is open already); right-button and two-button presses dropped.
  void GetEvent(tui::Event& event) override;
  void HandleEvent(tui::Event& event) override;
  // The indicators, the hour change of today's date and the automatic opening of the lists.
  void Idle() override;
  void ScreenChanged() override;
  // Puts the six indicators at their places for the current extent.
  virtual void LayoutIndicators();

  // customers::CheckUi: message boxes and the list commands following the counters.
  void ShowMessage(const std::string& text, uint16_t options) override;
  void EnableCommand(uint16_t command, bool enabled) override;

  ProgramState& state() const { return state_; }
  uint16_t pending_lists() const { return pending_lists_; }
  uint16_t active_list() const { return active_list_; }
  bool help_open() const { return help_open_; }
  ClockView* clock_view() const { return clock_; }
  HeapView* heap_view() const { return heap_; }
  DatabaseNameView* database_name_view() const { return database_name_; }
  CounterView* counter_view(int i) const { return counters_[i]; }

 protected:
  // The due-list window of command 111, 112 or 113, run modally; its list and the customer
  // file are written when it closes.
  virtual void RunDueList(uint16_t command);
  // The command interpreter, with the screen given back meanwhile.
  virtual void RunCommandShell();

 private:
  // "Kundendatenbank" on the customer table; closed with OK, the customer file is written.
  void OpenCustomerList();
  void ShowHelp();
  void DosShell();
  void SwitchScreenLines();
  // Captures the desktop settings and saves them; a failed save ends the program.
  void SaveDesktopSettings();
  void SwitchDatabase();
  void EditPattern();
  void UpdateIndicators();
  void OpenPendingList();
  // The places of the status line's items and indicators for the figures shown now.
  StatusLayout CurrentStatusLayout() const;

  uint16_t pending_lists_ = 0;
  uint16_t active_list_ = 0;
  bool help_open_ = false;
  ClockView* clock_ = nullptr;
  HeapView* heap_ = nullptr;
  DatabaseNameView* database_name_ = nullptr;
  CounterView* counters_[3] = {nullptr, nullptr, nullptr};
  // The layout the status line items were made for; at first that of blank counters.
  StatusLayout status_layout_ = LayOutStatusLine(80, {0, 0, 0}, 0);
  customers::CheckUi* previous_ui_ = nullptr;
  platform::Host host_;
  ProgramState& state_;
  customers::AppointmentCheck& check_;
  // The list windows' search, reset whenever one opens.
  dialogs::SearchSettings search_settings_;
};

// Creates the application, recounts (now with the list commands following the counters), asks
// for the automatic opening of the lists when the settings want it, runs the event loop until
// the quit command and destroys the application. Returns the ending command.
uint16_t RunApplication(const platform::Host& host, ProgramState& state,
                        platform::Terminal* terminal);

// The program's full-screen phase on the host's terminal (RunApplication on it). A terminal
// that cannot be taken is reported on the console and the phase ends at once.
void RunInteractivePhase(const platform::Host& host, ProgramState& state);

}  // namespace shell

#endif  // FRISTWARTE_SHELL_MAIN_APPLICATION_H_
