#include "shell/main_application.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "customers/customer_files.h"
#include "dates/today.h"
#include "dialogs/background_pattern.h"
#include "dialogs/colors.h"
#include "dialogs/customer_list.h"
#include "dialogs/database_switch.h"
#include "dialogs/due_list.h"
#include "dialogs/mouse_options.h"
#include "dialogs/product_information.h"
#include "divers/database_name.h"
#include "divers/program_files.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/end_signals.h"
#include "shell/database_check.h"
#include "shell/desktop_settings.h"
#include "shell/file_stops.h"
#include "shell/pattern_background.h"
#include "shell/settings_blocks.h"
#include "shell/timing_commands.h"
#include "tui/command_set.h"
#include "tui/dos_shell.h"
#include "tui/help_file.h"
#include "tui/help_window.h"
#include "tui/keys.h"
#include "tui/message_box.h"

namespace shell {
namespace {

using tui::AltKey;
using tui::MenuCommand;
using tui::MenuSeparator;
using tui::MenuSubmenu;

// How long after the clock's next second the idle program wakes, so that a wait that ends a
// little early still finds the new second.
constexpr int kClockWakeLateMs = 5;

// The submenus must be complete before the bar is put together, because they are moved into it.
// Exit stands both in the first submenu and on the bar itself, with the same command and key.
tui::Menu ProgramMenu() {
  tui::Menu system;
  system.Add(MenuCommand("~I~nfo", kCmInfo, AltKey('I'), 11))
      .Add(MenuCommand("~D~OS-Shell", tui::kCmDosShell, AltKey('D'), 12))
      .Add(MenuSeparator())
      .Add(MenuCommand("E~x~it", tui::kCmQuit, AltKey('X'), 13));
  tui::Menu data;
  data.Add(MenuCommand("~K~unden", kCmCustomers, AltKey('K'), 21))
      .Add(MenuSeparator())
      .Add(MenuCommand("~M~ahnungen", kCmDunningList, AltKey('M'), 22))
      .Add(MenuCommand("~E~rinnerungen", kCmReminderList, AltKey('E'), 23))
      .Add(MenuCommand("~H~inweise", kCmNoticeList, AltKey('H'), 24))
      .Add(MenuSeparator())
      .Add(MenuCommand("~C~heck", kCmCheck, AltKey('C'), 25))
      .Add(MenuSeparator())
      .Add(MenuCommand("~w~echseln", kCmSwitchDatabase, AltKey('W'), 26));
  tui::Menu options;
  options.Add(MenuCommand("~D~atum/Zeit", kCmDateTime, AltKey('D'), 41))
      .Add(MenuSeparator())
      .Add(MenuCommand("D~r~uckersetup", kCmPrinterSetup, AltKey('R'), 42))
      .Add(MenuCommand("Druck~o~ptionen", kCmPrintOptions, AltKey('O'), 44))
      .Add(MenuSeparator())
      .Add(MenuCommand("Ma~u~s", kCmMouse, AltKey('U'), 45))
      .Add(MenuSeparator())
      .Add(MenuCommand("~F~arben", kCmColors, AltKey('F'), 46))
      .Add(MenuCommand("H~i~ntergrund", kCmBackground, AltKey('I'), 47))
      .Add(MenuCommand("25/43 ~Z~eilen", kCmScreenLines, AltKey('Z'), 48));
  tui::Menu bar;
  bar.Add(MenuSubmenu("~\xF0~", 10, std::move(system)))
      .Add(MenuSubmenu("K~u~ndendaten", 20, std::move(data)))
      .Add(MenuCommand("~T~iming", kCmTiming, AltKey('T'), 30))
      .Add(MenuSubmenu("~O~ptionen", 40, std::move(options)))
      .Add(MenuCommand("E~x~it", tui::kCmQuit, AltKey('X'), 13));
  return bar;
}

// The status line drops presses of any button but the left one alone before it follows them,
// as the application's event fetch does for every other view.
class AppStatusLine : public tui::StatusLine {
 public:
  using tui::StatusLine::StatusLine;
  void HandleEvent(tui::Event& event) override {
    if (event.what == tui::kEvMouseDown && event.mouse.buttons != tui::kMbLeft) {
      event.what = tui::kEvNothing;
      return;
    }
    tui::StatusLine::HandleEvent(event);
  }
};

}  // namespace

MainApplication::MainApplication(const platform::Host& host, ProgramState& state,
                                 platform::Terminal* terminal)
    : tui::Program(terminal), host_(host), state_(state), check_(state.check) {
  palette() = tui::StandardAppPalette(palette_choice()) + tui::HelpPaletteEntries(palette_choice());
  Initialize();
  // The indicators go on top of menu bar and status line; places are set by LayoutIndicators.
  const tui::Rect cell(0, 0, 1, 1);
  clock_ = Insert(std::make_unique<ClockView>(cell, state.today));
  heap_ = Insert(std::make_unique<HeapView>(cell, *host_.memory));
  database_name_ = Insert(std::make_unique<DatabaseNameView>(cell, state.settings.database_name));
  // The lambdas capture the object that check refers to and not the local name, so they remain
  // valid after the constructor and read the current count at each call.
  const customers::AppointmentCheck& check = check_;
  counters_[0] =
      Insert(std::make_unique<CounterView>(cell, [&check] { return check.dunning_count(); }));
  counters_[1] =
      Insert(std::make_unique<CounterView>(cell, [&check] { return check.reminder_count(); }));
  counters_[2] =
      Insert(std::make_unique<CounterView>(cell, [&check] { return check.notice_count(); }));
  set_help_ctx(kHcApplication);
  // Switching the number of lines is offered with the colour palette alone.
  if (palette_choice() != tui::PaletteChoice::kColor) commands().Disable(kCmScreenLines);
  ApplyDesktopSettings(*this, state_.settings.desktop, *host_.console);
  LayoutIndicators();
  commands().Disable({kCmPrinterSetup, kCmPrintOptions});
  // The earlier interface is read before it is replaced, so that the destructor can put it back.
  // The application registers itself last, when its views and pointers are all in place.
  previous_ui_ = check_.ui();
  check_.set_ui(this);
}

// The check outlives the application, and without this it would keep a pointer to a destroyed
// object.
MainApplication::~MainApplication() { check_.set_ui(previous_ui_); }

std::unique_ptr<tui::MenuBar> MainApplication::CreateMenuBar(const tui::Rect& bounds) {
  tui::Rect r = bounds;
  r.b.y = r.a.y + 1;
  return std::make_unique<tui::MenuBar>(r, ProgramMenu());
}

namespace {

std::vector<tui::StatusDef> StatusDefs(const StatusLayout& layout) {
  std::vector<tui::StatusItem> items = tui::StandardStatusKeys();
  items.push_back({"~F1~-Hilfe", tui::kKeyF1, tui::kCmHelp});
  const uint16_t commands[3] = {kCmDunningList, kCmReminderList, kCmNoticeList};
  for (int i = 0; i < 3; ++i) {
    // A counter left out for want of room leaves no label without its figure.
    const StatusLayout::Place& c = layout.counters[i];
    items.push_back({c.shown ? CounterItemText(i, c.width) : std::string(), 0, commands[i]});
  }
  return {{0, 0xFFFF, items}};
}

}  // namespace

std::unique_ptr<tui::StatusLine> MainApplication::CreateStatusLine(const tui::Rect& bounds) {
  return std::make_unique<AppStatusLine>(bounds, StatusDefs(status_layout_));
}

StatusLayout MainApplication::CurrentStatusLayout() const {
  std::array<int, 3> digits{};
  for (int i = 0; i < 3; ++i) {
    const int32_t v = counters_[i]->shown();
    digits[i] = v < 0 ? 0 : static_cast<int>(std::to_string(v).size());
  }
  return LayOutStatusLine(size().x, digits, static_cast<int>(database_name_->text().size()));
}

void MainApplication::LayoutIndicators() {
  const int w = size().x;
  const int h = size().y;
  clock_->Locate(tui::Rect(w - 24, 0, w, 1));
  const StatusLayout layout = CurrentStatusLayout();
  auto place = [h](tui::View* view, const StatusLayout::Place& p) {
    view->Locate(tui::Rect(p.x, h - 1, p.x + p.width, h));
    if (p.shown) {
      view->Show();
    } else {
      view->Hide();
    }
  };
  place(heap_, layout.heap);
  place(database_name_, layout.name);
  for (int i = 0; i < 3; ++i) place(counters_[i], layout.counters[i]);
  if (!(layout == status_layout_) && status_line() != nullptr) {
    status_line()->SetDefs(StatusDefs(layout));
  }
  status_layout_ = layout;
}

void MainApplication::ScreenChanged() {
  tui::Program::ScreenChanged();
  // A null clock_ stands for all the indicators: a screen change may arrive before the constructor
  // has inserted them.
  if (clock_ != nullptr) LayoutIndicators();
}

void MainApplication::GetEvent(tui::Event& event) {
  tui::Program::GetEvent(event);
  // Help is answered while the event is being fetched, before any view has seen the command, and
  // the event is then emptied so that nothing acts on it again.
  if (event.what == tui::kEvCommand && event.message.command == tui::kCmHelp) {
    // A second request from inside the help window is dropped.
    if (!help_open_) ShowHelp();
    event.what = tui::kEvNothing;
  }
  if (event.what == tui::kEvMouseDown && event.mouse.buttons != tui::kMbLeft) {
    event.what = tui::kEvNothing;
  }
}

void MainApplication::ShowHelp() {
  help_open_ = true;
  const uint16_t context = GetHelpCtx();
  const std::string name = divers::FindHelpFile(*host_.files, *host_.env, state_.files);
  tui::HelpFile file;
  // Help and its message come in front of everything, an open menu's boxes included.
  if (file.Open(*host_.files, name) != tui::HelpFileStatus::kOk) {
    ExecuteInFront(tui::MakeMessageBox(platform::Cp("\x03Kann Hilfedatei nicht öffnen !\r\x03") +
                                           std::string(divers::HostToText(name).view()),
                                       tui::kMfError | tui::kMfOKButton, desktop()->size()));
  } else {
    ExecuteInFront(std::make_unique<tui::HelpWindow>(&file, context, DesktopSize()));
  }
  help_open_ = false;
}

void MainApplication::Idle() {
  tui::Program::Idle();
  // A hang-up or termination that arrived meanwhile ends the program here, through the exit
  // handlers that save the database; the event loop would not notice it otherwise.
  platform::EndIfSignalled(*host_.end);
  UpdateIndicators();
  // The setting is tested first, so a request is not taken while the lists are not to open by
  // themselves.
  if (state_.settings.timing.AutoOpenLists() && check_.TakeListRequest()) {
    pending_lists_ = kDunningBit | kReminderBit | kNoticeBit;
    // Clearing the active list lets OpenPendingList begin with the first list in this same pass.
    active_list_ = 0;
  }
  OpenPendingList();
  // Nothing else changes by itself: the program sleeps until input, a signal or the clock's next
  // second, which it wakes a little after so that the clock shows it.
  const int next_second = clock_->MillisecondsToNextSecond();
  // With 300 ms left to the next second, the next pass is asked for within 305 ms. A clock that
  // cannot be read gives -1, and then no wake-up is asked for.
  if (next_second >= 0) IdleAgainWithin(next_second + kClockWakeLateMs);
}

void MainApplication::UpdateIndicators() {
  clock_->Update();
  heap_->Update();
  database_name_->Update();
  for (CounterView* c : counters_) c->Update();
  // A figure or name that needs other columns moves the items after it.
  if (!(CurrentStatusLayout() == status_layout_)) LayoutIndicators();
}

// Deals with one pending list per call and does nothing while a list is active. With counts of 2,
// 0 and 1, the first call posts the dunning list; once that is closed, the next call just drops
// the reminders, and the one after posts the notices.
void MainApplication::OpenPendingList() {
  if (pending_lists_ == 0 || active_list_ != 0) return;
  struct Pending {
    uint16_t bit;
    int32_t count;
    uint16_t command;
  };
  // The counts are read anew at each call, so a list that has become empty since the request is
  // passed over.
  const Pending order[] = {{kDunningBit, check_.dunning_count(), kCmDunningList},
                           {kReminderBit, check_.reminder_count(), kCmReminderList},
                           {kNoticeBit, check_.notice_count(), kCmNoticeList}};
  for (const Pending& p : order) {
    if ((pending_lists_ & p.bit) == 0) continue;
    // The bit goes even when the count is 0; otherwise an empty list would stay first in line and
    // hold up those behind it.
    pending_lists_ = static_cast<uint16_t>(pending_lists_ & ~p.bit);
    if (p.count != 0) {
      active_list_ = p.bit;
      // Posted and not called directly, so the list runs through HandleEvent as if chosen from the
      // menu, and active_list_ is reset there when it closes.
      PutEvent(tui::Event::Command(p.command));
    }
    return;
  }
}

void MainApplication::HandleEvent(tui::Event& event) {
  if (event.what == tui::kEvCommand && event.message.command == tui::kCmDosShell) {
    ClearEvent(event);
    DosShell();
    return;
  }
  tui::Program::HandleEvent(event);
  if (event.what != tui::kEvCommand) return;
  switch (event.message.command) {
    case kCmInfo:
      dialogs::ShowProductInformation(*this);
      break;
    case kCmCustomers:
      OpenCustomerList();
      break;
    case kCmDunningList:
    case kCmReminderList:
    case kCmNoticeList:
      RunDueList(event.message.command);
      active_list_ = 0;
      break;
    case kCmCheck:
      EndIfFailed(check_.CheckReport(), *host_.console, *host_.end);
      break;
    case kCmSwitchDatabase:
      SwitchDatabase();
      break;
    case kCmTiming:
      EditTimingSettings(*this, state_);
      break;
    case kCmDateTime:
      EditProgramClock(*this, state_);
      break;
    case kCmPrinterSetup:
    case kCmPrintOptions:
      break;  // the printer blocks are kept, never edited
    case kCmMouse:
      if (dialogs::EditMouseOptions(*this))
        SaveDesktopSettings();
      break;
    case kCmColors:
      if (dialogs::EditColors(*this, &palette())) {
        Redraw();
        SaveDesktopSettings();
      }
      break;
    case kCmBackground:
      EditPattern();
      break;
    case kCmScreenLines:
      SwitchScreenLines();
      break;
    default:
      return;
  }
  ClearEvent(event);
}

void MainApplication::RunDueList(uint16_t command) {
  const customers::DatabasePart part = command == kCmDunningList ? customers::kDunningPart
                   : command == kCmReminderList ? customers::kReminderPart
                                                : customers::kNoticePart;
  const char kind = static_cast<char>(command == kCmDunningList    ? customers::kDunning
                                      : command == kCmReminderList ? customers::kReminder
                                                                   : customers::kNotice);
  const customers::CheckTiming timing = check_.settings().Timing();
  const dialogs::DueDeadlines deadlines{timing.dunning_deadline, timing.notice_deadline,
                                        check_.ReminderHorizonText(timing.reminder_lead).str()};
  const dialogs::EntryDates dates{state_.today.Number(), state_.today.DefaultDeadline(),
                                  &state_.today};
  DatabaseCheck check(*this, check_, state_.database, state_.today, part, *host_.console,
                      *host_.end);
  dialogs::OpenDueList(*this, kind, state_.database.Collection(part), deadlines, dates,
                       &search_settings_, host_.print, check);
}

void MainApplication::EnableCommand(uint16_t command, bool enabled) {
  if (enabled) {
    commands().Enable(command);
  } else {
    commands().Disable(command);
  }
}

// The check knows nothing of the UI and keeps its own copy of the message box bits it uses; they
// are handed on as they come.
static_assert(customers::kErrorBox == tui::kMfError);
static_assert(customers::kInformationBox == tui::kMfInformation);
static_assert(customers::kOkButton == tui::kMfOKButton);

void MainApplication::ShowMessage(const std::string& text, uint16_t options) {
  tui::MessageBox(*this, text, options);
}

void MainApplication::OpenCustomerList() {
  customers::RecordCollection& table = state_.database.customer_table;
  const dialogs::EntryDates dates{state_.today.Number(), state_.today.DefaultDeadline(),
                                  &state_.today};
  if (dialogs::OpenCustomerList(*this, table, dates, &search_settings_, host_.print) ==
      tui::kCmOK) {
    SaveCustomerTable(*this, state_.database, state_.today, *host_.console, *host_.end);
  }
}

void MainApplication::RunCommandShell() {
  tui::DosShell(this, *host_.shell, *host_.env, *host_.console);
}

void MainApplication::DosShell() {
  // The files are saved and closed for the shell, but the lock stays: no other program (one
  // started from the shell included) may take the database while the user is away.
  platform::Console& console = *host_.console;
  platform::ProgramEnd& end = *host_.end;
  EndIfFailed(customers::CloseDatabase(state_.database, customers::DatabaseLock::kKeep), console,
              end);
  RunCommandShell();
  EndIfFailed(customers::OpenDatabase(state_.database, host_, state_.files, state_.today,
                                      state_.settings.database_name.Name()),
              console, end);
  if (check_.CheckDue()) EndIfFailed(check_.RunCheck(), console, end);
  check_.Recount();
  Redraw();
}

void MainApplication::EditPattern() {
  std::string pattern;
  if (auto* bg = dynamic_cast<PatternBackground*>(desktop()->background())) {
    pattern = bg->Pattern();
  }
  if (!dialogs::EditBackgroundPattern(*this, &pattern, *host_.console)) return;
  ReplacePattern(*this, pattern);
  SaveDesktopSettings();
}

void MainApplication::SaveDesktopSettings() {
  EndIfFailed(CaptureDesktopSettings(*this, state_.settings.desktop, state_.settings_file),
              *host_.console, *host_.end);
}

void MainApplication::SwitchScreenLines() {
  const uint16_t mode = static_cast<uint16_t>(screen_mode() ^ tui::kSmFont8x8);
  state_.settings.desktop.SetScreenMode(mode);
  SaveDesktopSettings();
  SetScreenMode(mode);
  LayoutIndicators();
  Redraw();
}

namespace {

// An open database is not enough: one part whose file is not intact makes it unusable. The open
// flag comes first, so the files of a closed database are not asked.
bool DatabaseUsable(const customers::Database& db) {
  if (!db.open) return false;
  for (int part = 0; part < customers::kDatabaseParts; ++part) {
    if (!db.files[part].intact()) return false;
  }
  return true;
}

void UseDatabaseName(ProgramState& state, const divers::Text& name) {
  state.settings.database_name.SetName(name);
  EndIfFailed(state.settings_file.Save(&state.settings.database_name), *state.console,
              *state.end);
}

// Why the lock of a database to switch to could not be had, for a message box.
std::string LockRefusal(const divers::Text& name, const persistence::Status& status) {
  if (status.kind() == persistence::Status::Kind::kDatabaseBusy) {
    return platform::Cp("\003Die Datenbank ") + name.str() +
           platform::Cp(" wird bereits\r\003von einem anderen Programm bearbeitet !");
  }
  return platform::Cp("\003Die Sperrdatei der Datenbank ") + name.str() +
         platform::Cp("\r\003kann nicht angelegt werden !");
}

}  // namespace

void MainApplication::SwitchDatabase() {
  platform::Console& console = *host_.console;
  platform::ProgramEnd& end = *host_.end;
  // The files are closed before the dialog, whatever the user chooses; the lock stays until the
  // new database is open, so that the user can always come back to the old one.
  EndIfFailed(customers::CloseDatabase(state_.database, customers::DatabaseLock::kKeep), console,
              end);
  platform::DatabaseLocker& locks = *host_.locks;
  const divers::Text previous = state_.settings.database_name.Name();
  divers::Text name = previous;
  const uint16_t result = dialogs::AskDatabaseName(
      *this, &name, divers::DatabasesInDataDir(*host_.files, state_.files));
  if (name.view().empty()) name = divers::DefaultDatabaseName(state_.files);
  // Its lock would be the settings file's own, which the program would then wait for.
  if (divers::CollidesWithSettings(state_.files, name.view())) {
    tui::MessageBox(*this,
                    platform::Cp("\003Die Dateien der Datenbank ") + name.str() +
                        platform::Cp("\r\003hießen wie die Einstellungsdatei !"),
                    tui::kMfError | tui::kMfOKButton);
    name = previous;
  }
  // Two names may give one lock file; the lock is what tells databases apart here.
  const bool other = customers::LockFileName(state_.files, name) !=
                     customers::LockFileName(state_.files, previous);
  UseDatabaseName(state_, name);
  const persistence::Status opened =
      customers::OpenDatabase(state_.database, host_, state_.files, state_.today, name);
  const bool refused = opened.kind() == persistence::Status::Kind::kDatabaseBusy ||
                       opened.kind() == persistence::Status::Kind::kLockFailed;
  // Any other failure to open ends the program as at the start.
  if (!refused) EndIfFailed(opened, console, end);
  if (refused || (other && !DatabaseUsable(state_.database))) {
    // The user keeps the database he had, whose lock the program still holds: a database that
    // another program has, or whose lock file cannot be made, was not touched; for one whose
    // files had problems the file layer has reported why.
    if (refused) {
      tui::MessageBox(*this, LockRefusal(name, opened), tui::kMfError | tui::kMfOKButton);
    }
    if (!refused) EndIfFailed(customers::CloseDatabase(state_.database), console, end);
    UseDatabaseName(state_, previous);
    EndIfFailed(
        customers::OpenDatabase(state_.database, host_, state_.files, state_.today, previous),
        console, end);
    // A refusal leaves the switch as one to the database the user had.
    if (!refused) {
      check_.Recount();
      return;
    }
  } else if (other) {
    customers::UnlockDatabase(locks, state_.files, previous);
  }
  if (result == tui::kCmOK) {
    EndIfFailed(check_.CheckReport(), console, end);
    if (state_.settings.timing.AutoOpenLists()) check_.RequestLists();
  } else {
    check_.Recount();
  }
}

// The application must exist before the recount, since its constructor makes it the check's
// interface. A list request made here waits until Idle takes it, once Run is under way.
uint16_t RunApplication(const platform::Host& host, ProgramState& state,
                        platform::Terminal* terminal) {
  auto app = std::make_unique<MainApplication>(host, state, terminal);
  state.check.Recount();
  if (state.settings.timing.AutoOpenLists()) state.check.RequestLists();
  const uint16_t result = app->Run();
  // Destroyed before the return, so the check has its earlier interface back while the terminal,
  // which the caller owns, is still open.
  app.reset();
  return result;
}

// If no terminal can be opened, the reason is written to the console and the program goes on
// without an interactive part.
void RunInteractivePhase(const platform::Host& host, ProgramState& state) {
  std::string error;
  std::unique_ptr<platform::Terminal> terminal = host.terminal->Open(&error);
  if (terminal == nullptr) {
    host.console->WriteLine(error);
    host.console->Flush();
    return;
  }
  // The application borrows the terminal and is gone when this call returns, so the terminal can
  // be given back afterwards. The result of the run is not used.
  RunApplication(host, state, terminal.get());
  // The console report is on the terminal again once it is given back.
  terminal.reset();
}

}  // namespace shell
