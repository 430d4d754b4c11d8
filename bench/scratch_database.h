// For the benchmarks of the list windows: a database of generated customers in a scratch
// directory on the real disk (under $TMPDIR), opened on the host pieces the benchmark built, and
// closed and removed again when it goes.
#ifndef FRISTWARTE_BENCH_SCRATCH_DATABASE_H_
#define FRISTWARTE_BENCH_SCRATCH_DATABASE_H_

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "customer_file_writer.h"
#include "customers/customer_files.h"
#include "dates/today.h"
#include "divers/program_files.h"
#include "platform/console.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/host_clock.h"
#include "platform/process.h"
#include "scratch_dir.h"

namespace bench {

// The real host pieces such a benchmark runs on, as a program of its own builds them.
struct RealHostPieces {
  platform::RealHostClock clock;
  platform::RealFileSystem files;
  platform::RealConsole console;
  platform::ProgramEnd end;

  // The files, the clock, the console and the end; a scratch database adds its lock.
  platform::Host Host() {
    platform::Host host;
    host.files = &files;
    host.clock = &clock;
    host.console = &console;
    host.end = &end;
    return host;
  }
};

class ScratchDatabase {
 public:
  // n customers written as "KUNDEN" in a new directory named after prefix, then opened. host
  // gives the files, the clock and the console; the lock is the database's own.
  ScratchDatabase(const std::string& prefix, int n, platform::Host host, const dates::Today& today)
      : host_(host) {
    dir_ = MakeScratchDir(prefix);
    WriteCustomerFile(dir_ + "/KUNDEN.KDB", n, today.Number());
    SyncFile(dir_ + "/KUNDEN.KDB");
    files_ = {dir_ + "/", "fristwarte", dir_ + "/", dir_ + "/", dir_ + "/"};
    host_.locks = &locks_;
    customers::OpenDatabase(database, host_, files_, today, "KUNDEN");
  }
  ~ScratchDatabase() {
    customers::CloseDatabase(database);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  const std::string& dir() const { return dir_; }

  customers::Database database;

 private:
  // The program meets a customer file that a former run left on the disk long ago: the file
  // written here reaches the disk before it is opened, so that no save pays for writing it.
  static void SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) std::perror(path.c_str());
    if (fd >= 0) ::close(fd);
  }

  platform::Host host_;
  platform::RealDatabaseLocker locks_;
  std::string dir_;
  divers::ProgramFiles files_;
};

}  // namespace bench

#endif  // FRISTWARTE_BENCH_SCRATCH_DATABASE_H_
