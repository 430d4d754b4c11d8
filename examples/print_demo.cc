// A small full-screen program that prints a fixed list of four customers the way the list
// windows do, for trying the print system by hand without a database: F9 prints (through lp, or
// FW_PRINT_COMMAND when set), the window then says whether the job was taken, Alt-X ends.
// Today's date is the clock's.
#include <memory>
#include <string>

#include "customers/record_collection.h"
#include "dates/today.h"
#include "dialogs/print_action.h"
#include "divers/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/host_clock.h"
#include "platform/host_env.h"
#include "platform/ncurses_terminal.h"
#include "platform/print_spooler.h"
#include "platform/process.h"
#include "tui/keys.h"
#include "tui/program.h"
#include "tui/static_text.h"

namespace {

using namespace tui;

// F9 in the status line sends this number and HandleEvent compares against it, so it must differ
// from the commands that Program::HandleEvent already acts on.
constexpr uint16_t kCmPrint = 200;

// The texts come in as UTF-8 literals and pass through Cp before they are stored. from_today
// counts days from today, negative for the past: -10 gives an appointment ten days ago. With
// kUnscheduled it is ignored, so the 0 passed for Cramer sets no date.
void AddCustomer(customers::RecordCollection* list, dates::DayNumber today, std::string_view name,
                 dates::DaySpan from_today, customers::AppointmentState state,
                 std::string_view comment) {
  customers::CustomerRecord r;
  r.SetName(customers::Name(platform::Cp(name)));
  if (state != customers::kUnscheduled) r.SetNextAppointment(today + from_today);
  r.SetState(state);
  r.SetComment(customers::Comment(platform::Cp(comment)));
  list->InsertCopy(r);
}

// Owns its customer list but only borrows the terminal and the spooler, so both must outlive it.
class PrintDemo : public Program {
 public:
  PrintDemo(platform::Terminal* t, platform::PrintSpooler* spooler, dates::DayNumber today)
      : Program(t), spooler_(spooler), today_(today) {
    Initialize();
    AddCustomer(&list_, today, "Müller", -10, customers::kScheduled, "ruft zurück");
    AddCustomer(&list_, today, "Berg", 3, customers::kScheduled, "");
    AddCustomer(&list_, today, "Cramer", 0, customers::kUnscheduled, "kein Bedarf");
    AddCustomer(&list_, today, "Ebert", -30, customers::kInWork, "");
    auto w = std::make_unique<Window>(Rect(4, 2, 50, 8), "Druck", 1);
    // The window owns the text view; result_ is a plain pointer for later updates and is valid
    // only as long as that window exists.
    result_ = w->Insert(std::make_unique<StaticText>(Rect(2, 2, 44, 3), "Noch nicht gedruckt."));
    InsertWindow(std::move(w));
  }

  std::unique_ptr<StatusLine> CreateStatusLine(const Rect& r) override {
    std::vector<StatusItem> items = StandardStatusKeys();
    items.push_back({"~Alt-X~ Ende", AltKey('X'), kCmQuit});
    items.push_back({"~F9~ Drucken", kKeyF9, kCmPrint});
    return std::make_unique<StatusLine>(r, std::vector<StatusDef>{{0, 0xFFFF, items}});
  }

  // The base class goes first, so a key press it has turned into kCmPrint can be acted on in the
  // same call.
  void HandleEvent(Event& e) override {
    Program::HandleEvent(e);
    // The event kind is tested before message.command, which has meaning only for a command.
    if (e.what != kEvCommand || e.message.command != kCmPrint) return;
    ClearEvent(e);
    const bool taken = dialogs::PrintCollection(*this, list_, "Kundendatenbank", today_, *spooler_);
    // Refused jobs count too: one taken and then one refused show "Gedruckt (1)." and "Nicht
    // gedruckt (2)."
    ++prints_;
    std::string text = taken ? "Gedruckt" : "Nicht gedruckt";
    text.append(" (").append(std::to_string(prints_)).append(").");
    result_->set_text(text);
  }

 private:
  platform::PrintSpooler* spooler_;
  dates::DayNumber today_;
  customers::RecordCollection list_{customers::KeyKind::kName,
                                    customers::CollectionRole::kCustomerTable};
  StaticText* result_ = nullptr;
  int prints_ = 0;
};

}  // namespace

int main() {
  platform::RealHostClock host_clock;
  platform::RealConsole console;
  platform::ProgramEnd end;
  const divers::ProgramClock clock(host_clock);
  dates::Today today(clock);
  // Refresh comes before Number is read below, so that the demo gets the clock's current date.
  today.Refresh();
  platform::RealHostEnv env;
  platform::RealPrintSpooler spooler(platform::PrintCommandSetting(env));
  std::string error;
  std::unique_ptr<platform::NcursesTerminal> terminal =
      platform::NcursesTerminal::Open(stdin, stdout, &error);
  // The code below uses terminal without another check, so this branch relies on End not coming
  // back.
  if (terminal == nullptr) {
    console.WriteLine(error);
    end.End(1);
  }
  {
    // The inner block destroys the demo, which holds a raw pointer to the terminal, before the
    // terminal is closed.
    PrintDemo demo(terminal.get(), &spooler, today.Number());
    demo.Run();
  }
  terminal->Close();
  end.End(0);
}
