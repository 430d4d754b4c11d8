// The OK save of the customer list window on a failing disk: every operation of the save is made
// to fail in turn, with each kind of fault, once and from then on. The window must save exactly as
// the file layer's save does on its own under the same fault when it hands a failed rebuild back
// (the same console lines, the same end of the program or none, the same files), the old customer
// file must survive in the data file or in a complete safety copy, a save that went through
// leaves the customer file read-only, and a save handed back leaves the old file and the change
// in memory (the user answers the offer to try again with "Abbruch").
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "customers/customer_files.h"
#include "divers/program_files.h"
#include "persistence/record_file.h"
#include "platform/cp437.h"
#include "shell/file_stops.h"
#include "shell/main_application.h"
#include "shell/program_state.h"
#include "testing/app_test_support.h"
#include "testing/fake_terminal.h"
#include "testing/mem_file_system.h"
#include "testing/program_end.h"

namespace shell {
namespace {

using fwtest::FaultDuration;
using fwtest::FaultKind;
using fwtest::MemFileSystem;

constexpr char kCustomerFile[] = "/fw/KUNDEN.KDB";
constexpr char kSafetyCopy[] = "/fw/KUNDEN.$DB";

struct Fault {
  const char* name;
  int error;
  FaultKind kind;
};
constexpr Fault kFaults[] = {{"EIO", EIO, FaultKind::kError},
                             {"ENOSPC", ENOSPC, FaultKind::kError},
                             {"EACCES", EACCES, FaultKind::kError},
                             {"short", 0, FaultKind::kShort}};

struct Outcome {
  std::optional<int> exit;
  std::vector<std::string> lines;
  std::optional<std::string> data;
  std::optional<std::string> copy;
  bool read_only = false;
  bool modified = false;
};

enum class SaveBy { kWindow, kFileLayer };

class OkSave {
 public:
  // One run on a fresh disk: a database of three customers that has been saved once, so that the
  // customer file is read-only as after any save; then the first customer is deleted and the
  // table saved with the fault that fail prepares, by the window's OK or by the file layer's
  // save alone.
  Outcome Run(SaveBy by, const std::function<void(MemFileSystem&)>& fail) {
    AppState state;
    MemFileSystem& fs = state.fake_.files;
    ProgramState& program = state.program;
    program.files = {"/fw/", "fristwarte", "/fw/", "/fw/", "/fw/"};
    fs.AddDirectory("/fw");
    fs.AddDirectory("/fw/");
    program.settings.database_name.SetName("KUNDEN");
    program.settings.timing.SetAutoOpenLists(false);
    customers::Database& db = program.database;
    customers::OpenDatabase(db, state.host(), program.files, program.today, "KUNDEN");
    customers::RecordCollection& table = db.customer_table;
    customers::CustomerFile& file = db.File(customers::kCustomerPart);
    for (const char* name : {"Abel", "Berger", "Schmidt"}) {
      customers::CustomerRecord r;
      r.SetName(customers::Name(name));
      table.InsertCopy(r);
    }
    customers::SaveCollection(table, file, program.today);
    old_ = *fs.File(kCustomerFile);
    EXPECT_EQ(fs.Mode(kCustomerFile) & 0222, 0u);

    auto prepare = [&] {
      state.console_.Clear();
      fs.ResetCounter();
      fail(fs);
    };
    Outcome o;
    fwtest::ProgramEndCatcher& catcher = state.fake_.end;
    if (by == SaveBy::kWindow) {
      fwtest::FakeTerminal term;
      MainApplication app(state.host(), program, &term);
      term.Alt('k');  // "~K~unden"
      term.Alt('l');  // "~L~öschen" on the first customer
      term.Enter();   // "Ja"
      term.Then(prepare);
      term.Alt('k');  // "O~K~"
      term.Esc();  // "~A~bbruch" to the offer to try again; nothing when the save went through
      o.exit = catcher.Run([&] { app.Run(); });
      // A program that goes on has played the whole script; one that stopped at the save
      // never got to the answer.
      if (!o.exit) {
        EXPECT_TRUE(term.ScriptDone());
      } else {
        term.DropUnplayed();
      }
    } else {
      table.DeleteAt(0);
      prepare();
      // The file layer's save with the program's stop decision.
      o.exit = catcher.Run([&] {
        EndIfFailed(customers::SaveDependentParts(db, true, {}, program.today, {},
                                                  persistence::FailedRebuild::kGiveBack),
                    state.console_, catcher);
      });
    }
    operations_ = fs.operations();
    fs.ClearFaults();
    o.lines = state.console_.Lines();
    o.data = fs.File(kCustomerFile);
    o.copy = fs.File(kSafetyCopy);
    o.read_only = (fs.Mode(kCustomerFile) & 0222) == 0;
    o.modified = table.modified();
    // The database goes without another save.
    table.set_modified(false);
    customers::CloseDatabase(db);
    return o;
  }

  const std::string& old_file() const { return old_; }
  int64_t operations() const { return operations_; }

 private:
  std::string old_;
  int64_t operations_ = 0;
};

TEST(CustomerListOkSave, UnderEveryFailingOperationTheWindowSavesAsTheFileLayerDoes) {
  OkSave save;
  const Outcome clean = save.Run(SaveBy::kWindow, [](MemFileSystem&) {});
  const int64_t operations = save.operations();
  ASSERT_EQ(clean.exit, std::nullopt);
  EXPECT_EQ(clean.lines, std::vector<std::string>{});
  ASSERT_TRUE(clean.data.has_value());
  const std::string new_file = *clean.data;
  ASSERT_EQ(new_file.size(), 27 + 2 * customers::CustomerRecord::kSize);
  EXPECT_FALSE(clean.copy.has_value());
  EXPECT_TRUE(clean.read_only);
  EXPECT_FALSE(clean.modified);
  ASSERT_GT(operations, 10);

  int points = 0;
  int stops = 0;
  int given_back = 0;
  for (int64_t n = 1; n <= operations; ++n) {
    for (const Fault& fault : kFaults) {
      for (FaultDuration duration : {FaultDuration::kOnce, FaultDuration::kFromThenOn}) {
        SCOPED_TRACE("operation " + std::to_string(n) + " " + fault.name +
                     (duration == FaultDuration::kOnce ? " once" : " from then on"));
        auto fail = [&](MemFileSystem& fs) { fs.FailAt(n, fault.error, fault.kind, duration); };
        const Outcome by_window = save.Run(SaveBy::kWindow, fail);
        const Outcome by_file_layer = save.Run(SaveBy::kFileLayer, fail);
        ++points;
        if (by_window.exit) ++stops;
        EXPECT_EQ(by_window.exit, by_file_layer.exit);
        EXPECT_EQ(by_window.lines, by_file_layer.lines);
        EXPECT_EQ(by_window.data, by_file_layer.data);
        EXPECT_EQ(by_window.copy, by_file_layer.copy);
        EXPECT_EQ(by_window.read_only, by_file_layer.read_only);

        ASSERT_TRUE(by_window.data.has_value()) << "the customer file went missing";
        EXPECT_TRUE(*by_window.data == save.old_file() || *by_window.data == new_file);
        if (by_window.copy) {
          EXPECT_EQ(*by_window.copy, save.old_file()) << "the safety copy is not complete";
        }
        if (!by_window.exit) {
          // The program goes on after a failure the file layer reports and tolerates, once the
          // save has gone through, or after a save handed back, which kept the old file and the
          // change.
          EXPECT_FALSE(by_window.copy.has_value());
          if (by_window.modified) {
            ++given_back;
            EXPECT_EQ(*by_window.data, save.old_file());
          } else {
            EXPECT_EQ(*by_window.data, new_file);
          }
          continue;
        }
        // A stop keeps the old file, in its place or as the safety copy, unless the new one is
        // complete and the copy no longer needed.
        EXPECT_TRUE(*by_window.data == save.old_file() || by_window.copy == save.old_file() ||
                    (*by_window.data == new_file && !by_window.copy))
            << "the old customer file is lost";
        ASSERT_FALSE(by_window.lines.empty()) << "a stop without a word";
      }
    }
  }
  // A full disk while the new contents are built costs no change.
  EXPECT_GT(given_back, 0);
  std::printf("OK save: %lld operations, %d fault points, %d ended the program, %d handed back\n",
              static_cast<long long>(operations), points, stops, given_back);
}

}  // namespace
}  // namespace shell
