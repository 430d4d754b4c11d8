// The customer list window at scale: for N customers it opens a real customer file in a scratch
// directory and drives "Kundendatenbank" on the stand-in terminal, timing each action from its
// key to the next wait for input (handled, every view drawn, the screen presented): opening,
// PgDn, End, Ctrl-End, moving the focus, type-ahead, searches through all names and all
// comments that find nothing, a new customer at the front, a change that moves a customer
// from the front to the end and one that keeps it at the front, a delete at the front. Before
// the rounds the database is where a start leaves it (the file loaded, the check run, the due
// lists sharing the table's records), and the first new customer after that is timed on its
// own, with the peak memory of the window against the customer file. Then the OK save of the
// customer file next to the I/O floors of writing the same bytes, to the page cache and with
// fsync. Figures, not a test; each action is the slowest of three rounds.
//
// Usage: customer_list_bench [N ...]   (default 10000 100000 1000000)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "customer_file_writer.h"
#include "customers/appointment_check.h"
#include "customers/customer_files.h"
#include "dates/today.h"
#include "dialogs/customer_list.h"
#include "divers/clock.h"
#include "divers/program_files.h"
#include "list_window_timing.h"
#include "platform/file_lock.h"
#include "scratch_database.h"
#include "testing/fake_print_spooler.h"
#include "testing/fake_terminal.h"
#include "tui/command_set.h"
#include "tui/program.h"

namespace {

using bench::Clock;
using bench::MillisecondsSince;
using bench::Stopwatch;
using bench::WriteFloor;
using platform::TermKey;

// The check's timing: the settings' defaults, nothing recorded.
class DefaultTiming : public customers::CheckSettings {
 public:
  customers::CheckTiming Timing() override { return customers::CheckTiming(); }
  void RecordCheck(dates::DayNumber, const customers::ChangeStamp&) override {}
};

// One round in the window, leaving the table as it found it.
void ScriptRound(fwtest::FakeTerminal& term, Stopwatch& watch) {
  term.Key(TermKey::kHome, platform::kModCtrl);
  watch.Time("PgDn", [&] { term.Key(TermKey::kPageDown); });
  watch.Time("End", [&] { term.Key(TermKey::kEnd); });
  watch.Time("Ctrl-End", [&] { term.Key(TermKey::kEnd, platform::kModCtrl); });
  watch.Time("focus move (Up)", [&] { term.Key(TermKey::kUp); });
  watch.Time("type-ahead \"W\"", [&] { term.Type("W"); });
  term.Alt('s');
  term.Type("nirgends");
  watch.Time("search all names, none found", [&] { term.Enter(); });
  term.Enter();  // "nicht gefunden !"
  term.Alt('s');
  term.Alt('i');
  term.Key(TermKey::kDown);  // "Kommentar"
  term.Alt('b');
  term.Key(TermKey::kUp);  // "Anfang"
  watch.Time("search all comments, none found", [&] { term.Enter(); });
  term.Enter();
  // Every name spells the letters of "rentrap" (from "Partner"), so each one is made into its
  // form and searched: the slowest search there is.
  term.Alt('s');
  term.Type("rentrap");
  term.Alt('i');
  term.Key(TermKey::kUp);  // "Kundennamen"
  watch.Time("search all names, every form made", [&] { term.Enter(); });
  term.Enter();
  term.Alt('n');
  term.Type("Aaron");
  watch.Time("new customer (at the front)", [&] { term.Alt('k'); });
  term.Alt('d');
  term.Key(TermKey::kDelete);
  term.Type("AAAron");
  watch.Time("change, stays at the front", [&] { term.Alt('k'); });
  term.Alt('d');
  term.Key(TermKey::kDelete);
  term.Type("Zzyzx");
  watch.Time("change, front to end", [&] { term.Alt('k'); });
  term.Alt('l');
  watch.Time("delete (at the end)", [&] { term.Enter(); });
  term.Key(TermKey::kHome, platform::kModCtrl);
  term.Alt('n');
  term.Type("Aaron");
  term.Alt('k');
  term.Alt('l');
  watch.Time("delete (at the front)", [&] { term.Enter(); });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};
  // A program of its own: it builds the real host pieces it needs.
  bench::RealHostPieces real;
  const divers::ProgramClock clock(real.clock);
  dates::Today today(clock);
  today.Refresh();
  const dialogs::EntryDates dates{today.Number(), today.DefaultDeadline(), &today};
  for (int n : sizes) {
    bench::ScratchDatabase scratch("fw_list_bench_", n, real.Host(), today);
    customers::Database& database = scratch.database;
    const std::string& dir = scratch.dir();
    // As a start with the check leaves it: the due lists share the table's records.
    DefaultTiming timing_settings;
    customers::AppointmentCheck check(database, timing_settings, today, real.console);
    check.RunCheck();
    const int32_t due = check.dunning_count() + check.reminder_count() + check.notice_count();
    const long long file_bytes =
        static_cast<long long>(database.customer_table.ItemCount()) *
        customers::CustomerRecord::kSize;
    bench::ResetPeakMemory();

    fwtest::FakeTerminal term;
    tui::Program app(&term);
    app.Initialize();
    Stopwatch watch(&term);
    dialogs::SearchSettings search;
    fwtest::FakePrintSpooler spooler;  // nothing is printed
    Clock::time_point open_start;
    term.Then([&] { watch.Note("opening", MillisecondsSince(open_start)); });
    term.Alt('n');
    term.Type("Aaaa Erster");
    watch.Time("first new customer after the start", [&] { term.Alt('k'); });
    term.Key(TermKey::kHome, platform::kModCtrl);
    term.Alt('l');
    term.Enter();
    for (int round = 0; round < 3; ++round) ScriptRound(term, watch);
    term.Alt('k');  // O~K~
    open_start = Clock::now();
    const uint16_t end =
        dialogs::OpenCustomerList(app, database.customer_table, dates, &search, &spooler);
    const long long peak_bytes = bench::PeakMemory();
    double save_ms = 0;
    double floor_ms = 0;
    double synced_floor_ms = 0;
    for (int round = 0; round < 3; ++round) {
      const Clock::time_point start = Clock::now();
      database.customer_table.set_modified(true);
      customers::SaveCollection(database.customer_table, database.File(customers::kCustomerPart),
                                today);
      save_ms = std::max(save_ms, MillisecondsSince(start));
      floor_ms = std::max(floor_ms, WriteFloor(dir + "/KUNDEN.KDB", dir + "/floor.KDB"));
      synced_floor_ms =
          std::max(synced_floor_ms, WriteFloor(dir + "/KUNDEN.KDB", dir + "/floor.KDB", true));
    }
    const int32_t count = database.customer_table.ItemCount();

    std::printf("N = %d (%s%s, %d customers after, %d due after the check; load average %s)\n",
                n, end == tui::kCmOK ? "closed with OK" : "not closed with OK",
                term.ScriptDone() ? "" : ", script not played out", count, due,
                bench::LoadAverage().c_str());
    for (const std::string& what : watch.order()) {
      std::printf("  %-34s %9.2f ms\n", what.c_str(), watch.slowest(what));
    }
    std::printf("  %-34s %9.1f MB (%.2f x the customer file)\n", "peak memory in the window",
                static_cast<double>(peak_bytes) / 1e6,
                static_cast<double>(peak_bytes) / static_cast<double>(file_bytes));
    std::printf("  %-34s %9.2f ms (page-cache floor %.2f ms, ratio %.2f; fsync'ed floor %.2f ms, "
                "ratio %.2f)\n",
                "OK save", save_ms, floor_ms, save_ms / floor_ms, synced_floor_ms,
                save_ms / synced_floor_ms);
    std::fflush(stdout);
  }
  return 0;
}
