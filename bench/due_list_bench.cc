// The due-list windows at scale: N customers in a real customer file in a scratch directory,
// two in five of them with a missed appointment, so that the dunning list holds 0.4 N of them,
// and one customer in the notices list. After the full check (timed, as the measure the window
// is held to), "Mahnungen" runs on the stand-in terminal and each action is timed from its last
// key to the next wait for input (handled, Reclassify and Recount done, every view drawn, the
// screen presented): opening, moving through the list, type-ahead that finds no name, a search
// through all names, and the three actions on the first and on the last customer of the list,
// the first action after the check by itself (the first change to the records the lists share
// with the table). Then the window's close with OK and its save of the list and the customer
// file; and "Hinweise" on its one customer, dealt with, closing by itself and saving; last the
// check that "Timing ändern" and "Zeit/Datum ändern" run again, on the database the windows
// changed. Figures, not a test; each action is the slowest of three rounds. The machine's load
// average heads the figures. Each save stands next to the floors of writing the bytes it wrote
// (the customer file and the list's file), to the page cache and with fsync, measured in the same
// run; and the close's save is repeated cold, after the machine sat idle for a pause, next to
// the fsync'ed floor taken after a pause as well. Run it pinned to two processors too
// (taskset -c 0,1 due_list_bench).
//
// Usage: due_list_bench [N ...]   (default 1000000)
// FW_BENCH_PAUSE=seconds sets the pause before the cold save (default 4; 0 leaves it out).
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "customer_file_writer.h"
#include "customers/appointment_check.h"
#include "customers/customer_files.h"
#include "dates/today.h"
#include "dialogs/due_list.h"
#include "divers/clock.h"
#include "divers/program_files.h"
#include "list_window_timing.h"
#include "platform/file_lock.h"
#include "scratch_database.h"
#include "shell/database_check.h"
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

// The program's side of the windows, with the time of its last save.
class DatabaseCheck : public shell::DatabaseCheck {
 public:
  using shell::DatabaseCheck::DatabaseCheck;
  void SaveList(customers::RecordCollection& list) override {
    const Clock::time_point start = Clock::now();
    shell::DatabaseCheck::SaveList(list);
    save_ms = MillisecondsSince(start);
  }
  double save_ms = 0;
};

// Two in five customers missed their appointment by 3 to 32 days; the others with one have it
// a month or more ahead; those without one were edited lately, all but one, which has waited
// 100 days.
void MakeDue(customers::RecordCollection& table, dates::DayNumber today) {
  bool notice_kept = false;
  for (int32_t i = 0; i < table.ItemCount(); ++i) {
    customers::CustomerRecord r = table.At(i);
    if (i % 5 < 2) {
      r.SetState(customers::kScheduled);
      r.SetNextAppointment(today - 3 - i % 30);
    } else if (r.State() == customers::kUnscheduled) {
      r.SetEditDate(notice_kept ? today - 10 : today - 100);
      notice_kept = true;
    } else {
      r.SetState(customers::kScheduled);
      r.SetNextAppointment(today + 30 + i % 90);
    }
    table.Overwrite(i, r);
  }
}

// The first three fields of /proc/loadavg and a line end; "?" where there is none.
std::string LoadAverage() {
  char line[128] = {};
  FILE* in = std::fopen("/proc/loadavg", "r");
  const bool read = in != nullptr && std::fgets(line, sizeof line, in) != nullptr;
  if (in != nullptr) std::fclose(in);
  if (!read) return "?\n";
  std::string text(line);
  size_t end = 0;
  for (int field = 0; field < 3 && end != std::string::npos; ++field) {
    end = text.find(' ', end + (field > 0 ? 1 : 0));
  }
  return text.substr(0, end) + "\n";
}

// The files of the database in dir that a save may write: the customer file and the list's.
std::vector<std::string> SavedFiles(const std::string& dir, customers::DatabasePart part) {
  return {dir + "/KUNDEN.KDB", dir + "/KUNDEN." + std::string(customers::PartExtension(part))};
}

// Which of the files a save replaced: a save writes a file's new contents under another name and
// renames them over it, so that the file has a new inode afterwards.
class WrittenFiles {
 public:
  explicit WrittenFiles(std::vector<std::string> files) : files_(std::move(files)) {
    for (const std::string& file : files_) inodes_.push_back(Inode(file));
  }
  std::vector<std::string> Replaced() const {
    std::vector<std::string> replaced;
    for (size_t i = 0; i < files_.size(); ++i) {
      if (Inode(files_[i]) != inodes_[i]) replaced.push_back(files_[i]);
    }
    return replaced;
  }

 private:
  static ino_t Inode(const std::string& file) {
    struct stat info;
    return stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
  }
  std::vector<std::string> files_;
  std::vector<ino_t> inodes_;
};

// The floors of a save that wrote files: each file's bytes written to a new file, to the page
// cache or with fsync, one after the other, as the save writes them; the median of three.
double SaveFloor(const std::string& dir, const std::vector<std::string>& files, bool sync) {
  std::vector<double> rounds;
  for (int round = 0; round < 3; ++round) {
    double ms = 0;
    for (const std::string& file : files) ms += WriteFloor(file, dir + "/floor.tmp", sync);
    rounds.push_back(ms);
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds[1];
}

// "X ms of N files (page-cache floor A ms, ratio; fsync'ed floor B ms, ratio)".
std::string SaveFigures(double save_ms, size_t files, double cache_ms, double synced_ms) {
  char text[200];
  std::snprintf(text, sizeof text,
                "%.2f ms, %zu file%s written (page-cache floor %.2f ms, ratio %.2f; fsync'ed floor "
                "%.2f ms, ratio %.2f)",
                save_ms, files, files == 1 ? "" : "s", cache_ms, save_ms / cache_ms, synced_ms,
                save_ms / synced_ms);
  return text;
}

void NewAppointment(fwtest::FakeTerminal& term, Stopwatch& watch, const std::string& what) {
  term.Alt('n');
  term.Type("3 Wochen");
  watch.Time(what, [&] { term.Alt('k'); });
}

// One round in the window. Each action takes its customer out of the list or puts it back.
void ScriptRound(fwtest::FakeTerminal& term, Stopwatch& watch) {
  term.Key(TermKey::kHome, platform::kModCtrl);
  watch.Time("PgDn", [&] { term.Key(TermKey::kPageDown); });
  watch.Time("Ctrl-End (last entry)", [&] { term.Key(TermKey::kEnd, platform::kModCtrl); });
  watch.Time("focus move (Up)", [&] { term.Key(TermKey::kUp); });
  watch.Time("Ctrl-Home", [&] { term.Key(TermKey::kHome, platform::kModCtrl); });
  watch.Time("type-ahead, no name found", [&] { term.Type("Q"); });
  term.Key(TermKey::kHome, platform::kModCtrl);  // a new type-ahead
  term.Alt('s');
  term.Type("nirgends");
  watch.Time("search all names, none found", [&] { term.Enter(); });
  term.Enter();  // "nicht gefunden !"
  NewAppointment(term, watch, "new appointment, first entry");
  term.Alt('v');
  term.Type("1 Tag");  // still missed: back into the list
  watch.Time("postpone, first entry", [&] { term.Alt('k'); });
  term.Alt('i');
  watch.Time("in Arbeit, first entry", [&] { term.Enter(); });
  term.Key(TermKey::kEnd, platform::kModCtrl);
  NewAppointment(term, watch, "new appointment, last entry");
  term.Key(TermKey::kEnd, platform::kModCtrl);
  term.Alt('v');
  term.Type("1 Tag");
  watch.Time("postpone, last entry", [&] { term.Alt('k'); });
  term.Key(TermKey::kEnd, platform::kModCtrl);
  term.Alt('i');
  watch.Time("in Arbeit, last entry", [&] { term.Enter(); });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1000000};
  const char* pause_text = std::getenv("FW_BENCH_PAUSE");
  const int pause_s = pause_text != nullptr ? std::atoi(pause_text) : 4;
  // A program of its own: it builds the real host pieces it needs.
  bench::RealHostPieces real;
  const divers::ProgramClock clock(real.clock);
  dates::Today today(clock);
  today.Refresh();
  const dialogs::EntryDates dates{today.Number(), today.DefaultDeadline(), &today};
  DefaultTiming timing_settings;
  for (int n : sizes) {
    bench::ScratchDatabase scratch("fw_due_bench_", n, real.Host(), today);
    customers::Database& database = scratch.database;
    customers::AppointmentCheck check(database, timing_settings, today, real.console);
    MakeDue(database.customer_table, dates.today);
    double check_ms = 0;
    for (int round = 0; round < 3; ++round) {
      const Clock::time_point start = Clock::now();
      check.RunCheck();
      check_ms = std::max(check_ms, MillisecondsSince(start));
    }
    const int32_t dunning = check.dunning_count();

    fwtest::FakeTerminal term;
    tui::Program app(&term);
    app.Initialize();
    Stopwatch watch(&term);
    dialogs::SearchSettings search;
    fwtest::FakePrintSpooler spooler;  // nothing is printed
    const customers::CheckTiming timing = timing_settings.Timing();
    const dialogs::DueDeadlines deadlines{timing.dunning_deadline, timing.notice_deadline,
                                          check.ReminderHorizonText(timing.reminder_lead).str()};
    Clock::time_point open_start;
    term.Then([&] { watch.Note("opening", MillisecondsSince(open_start)); });
    NewAppointment(term, watch, "first action after the check");
    for (int round = 0; round < 3; ++round) ScriptRound(term, watch);
    Clock::time_point close_start;
    term.Then([&] { close_start = Clock::now(); });
    term.Alt('k');  // O~K~
    DatabaseCheck dunning_check(app, check, database, today, customers::kDunningPart, real.console,
                                real.end);
    const WrittenFiles dunning_files(SavedFiles(scratch.dir(), customers::kDunningPart));
    open_start = Clock::now();
    dialogs::OpenDueList(app, static_cast<char>(customers::kDunning), database.dunning_list,
                         deadlines, dates, &search, &spooler, dunning_check);
    const double close_ms = MillisecondsSince(close_start);
    const double dunning_check_save_ms = dunning_check.save_ms;
    const std::vector<std::string> dunning_written = dunning_files.Replaced();
    const bool dunning_played = term.ScriptDone();

    // The notices window on its one customer: dealt with, it closes by itself.
    const int32_t notices = check.notice_count();
    term.Alt('n');
    term.Type("3 Wochen");
    term.Then([&] { close_start = Clock::now(); });
    term.Alt('k');
    DatabaseCheck notice_check(app, check, database, today, customers::kNoticePart, real.console,
                               real.end);
    const WrittenFiles notice_files(SavedFiles(scratch.dir(), customers::kNoticePart));
    const uint16_t notice_end =
        dialogs::OpenDueList(app, static_cast<char>(customers::kNotice), database.notice_list,
                             deadlines, dates, &search, &spooler, notice_check);
    const double auto_close_ms = MillisecondsSince(close_start);
    const std::vector<std::string> notice_written = notice_files.Replaced();

    // CheckReport's check, without its message or the windows it asks for.
    const Clock::time_point rerun_start = Clock::now();
    check.RunCheck();
    const double rerun_ms = MillisecondsSince(rerun_start);

    // The floors of the two saves, right after them.
    const std::string& dir = scratch.dir();
    const double dunning_cache_floor = SaveFloor(dir, dunning_written, false);
    const double dunning_synced_floor = SaveFloor(dir, dunning_written, true);
    const double notice_cache_floor = SaveFloor(dir, notice_written, false);
    const double notice_synced_floor = SaveFloor(dir, notice_written, true);

    // The close's save once more after an idle pause: the customer file and the dunning list,
    // both changed, as a user who comes back to the window meets it.
    double cold_save_ms = 0;
    double cold_floor_ms = 0;
    size_t cold_written = 0;
    if (pause_s > 0) {
      std::this_thread::sleep_for(std::chrono::seconds(pause_s));
      cold_floor_ms = SaveFloor(dir, SavedFiles(dir, customers::kDunningPart), true);
      database.customer_table.set_modified(true);
      database.dunning_list.set_modified(true);
      std::this_thread::sleep_for(std::chrono::seconds(pause_s));
      const WrittenFiles files(SavedFiles(dir, customers::kDunningPart));
      dunning_check.SaveList(database.dunning_list);
      cold_save_ms = dunning_check.save_ms;
      cold_written = files.Replaced().size();
    }

    std::printf("load average %s", LoadAverage().c_str());
    std::printf("N = %d (%d in the dunning list, %d in the notices list%s)\n", n, dunning, notices,
                dunning_played && term.ScriptDone() ? "" : ", script not played out");
    std::printf("  %-44s %9.2f ms\n", "full check (the measure)", check_ms);
    for (const std::string& what : watch.order()) {
      std::printf("  %-44s %9.2f ms\n", what.c_str(), watch.slowest(what));
    }
    std::printf("  %-44s %9.2f ms (of it the save %s)\n", "close with OK and save", close_ms,
                SaveFigures(dunning_check_save_ms, dunning_written.size(), dunning_cache_floor,
                            dunning_synced_floor)
                    .c_str());
    std::printf("  %-44s %9.2f ms (of it the save %s)%s\n",
                "notice dealt with, closed by itself, saved", auto_close_ms,
                SaveFigures(notice_check.save_ms, notice_written.size(), notice_cache_floor,
                            notice_synced_floor)
                    .c_str(),
                notice_end == tui::kCmOK ? "" : " NOT CLOSED BY ITSELF");
    if (pause_s > 0) {
      std::printf(
          "  %-44s %9.2f ms, %zu files written (fsync'ed floor of both after %d s idle "
          "%.2f ms, ratio %.2f)\n",
          "the close's save again, cold", cold_save_ms, cold_written, pause_s, cold_floor_ms,
          cold_save_ms / cold_floor_ms);
    }
    std::printf("  %-44s %9.2f ms\n", "check again after the windows", rerun_ms);
    std::fflush(stdout);
  }
  return 0;
}
