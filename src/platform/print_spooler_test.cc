// The real print spooler with commands of the user's own (as FW_PRINT_COMMAND sets them) and with
// lp: what a taken job delivers, and each way a job is refused, with the program still running.
#include "platform/print_spooler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "testing/fake_host_env.h"
#include "testing/scratch_dir.h"

namespace platform {
namespace {

// Sets an environment variable (or removes it, for nothing) while it lives.
class EnvSetting {
 public:
  EnvSetting(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvSetting() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class RealPrintSpoolerTest : public ::testing::Test {
 protected:
  RealPrintSpoolerTest() : scratch_("fw-print-"), dir_(scratch_.path()) {}
  std::string Received() const {
    std::ifstream in(dir_ + "/job", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fwtest::ScratchDir scratch_;
  const std::string dir_;
};

// More than any pipe holds, so that a command which does not read makes the write fail.
std::string LargeJob() {
  std::string job;
  for (int i = 0; job.size() < 1 << 20; ++i)
    job += "  " + std::to_string(i) + ")  Kunde: M\xC3\xBCller\r\n";
  return job;
}

TEST_F(RealPrintSpoolerTest, ATakenJobArrivesByteForByte) {
  const std::string small = "Kundendatenbank  vom 7.3.1994\r\n\xE2\x94\x80\xE2\x94\x80\r\n";
  struct Case {
    const char* name;
    std::string command;
    std::string job;
  } cases[] = {
      {"a short job", "cat > '" + dir_ + "/job'", small},
      {"a job larger than the pipe", "cat > '" + dir_ + "/job'", LargeJob()},
      // Much error output before the command reads: the job must not wait for it.
      {"error output before reading",
       "head -c 300000 /dev/zero | tr '\\0' x >&2; cat > '" + dir_ + "/job'", LargeJob()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealPrintSpooler spooler(c.command);
    const PrintResult result = spooler.Print(c.job, "Kundendatenbank");
    EXPECT_TRUE(result.ok) << result.error;
    const std::string received = Received();
    EXPECT_TRUE(received == c.job) << received.size() << " bytes of " << c.job.size();
  }
}

TEST_F(RealPrintSpoolerTest, RefusedJobsTellWhy) {
  struct Case {
    const char* name;
    const char* command;
    std::string job;
    std::string error;
  } cases[] = {
      {"an exit status without a word", "cat > /dev/null; exit 3", "x\r\n",
       "Druckbefehl endete mit Code 3"},
      {"the first line of the error output", "echo 'lp: Drucker fehlt' >&2; echo zwei >&2; exit 1",
       "x\r\n", "lp: Drucker fehlt"},
      {"blank lines skipped, UTF-8 turned into CP437",
       "cat > /dev/null; printf '\\n  \\r\\nlp: St\\303\\266rung \\342\\202\\254\\r\\n' >&2; exit "
       "2",
       "x\r\n", "lp: St\x94rung ?"},
      {"an error line wins over a broken pipe", "echo 'kein Platz' >&2; exit 0", LargeJob(),
       "kein Platz"},
      {"a command that stops reading", "exit 0", LargeJob(),
       "Druckbefehl hat den Auftrag nicht ganz gelesen"},
      {"a command ended by a signal", "kill -9 $$", "x\r\n", "Druckbefehl durch Signal 9 beendet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealPrintSpooler spooler(c.command);
    const PrintResult result = spooler.Print(c.job, "Kundendatenbank");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
  }
}

TEST_F(RealPrintSpoolerTest, ABrokenPipeLeavesNoSignalBehind) {
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  // The program's own SIGPIPE handling stays as it is: here the default, which would end it.
  ASSERT_EQ(signal(SIGPIPE, SIG_DFL), SIG_DFL);
  RealPrintSpooler spooler("exit 0");
  EXPECT_FALSE(spooler.Print(LargeJob(), "").ok);
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  EXPECT_EQ(sigismember(&after, SIGPIPE), sigismember(&before, SIGPIPE));
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST_F(RealPrintSpoolerTest, WithoutLpOnThePathTheJobIsRefused) {
  EnvSetting path("PATH", dir_);
  RealPrintSpooler spooler("");
  const PrintResult result = spooler.Print("x\r\n", "Kundendatenbank");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "lp nicht gefunden");
}

TEST_F(RealPrintSpoolerTest, LpWithoutASchedulerReportsItsOwnLine) {
  if (system("command -v lp > /dev/null 2>&1") != 0) GTEST_SKIP() << "lp is not installed";
  // A server address where no scheduler listens, and a destination that does not exist.
  EnvSetting server("CUPS_SERVER", dir_ + "/no-scheduler");
  EnvSetting dest("LPDEST", "fw-keiner");
  EnvSetting printer("PRINTER", std::nullopt);
  RealPrintSpooler spooler("");
  const PrintResult result = spooler.Print("x\r\n", "Kundendatenbank");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error.rfind("lp: ", 0), 0u) << result.error;
  // lpstat tells that no scheduler answers, which lp's line does not say.
  if (system("command -v lpstat > /dev/null 2>&1") == 0) {
    EXPECT_TRUE(result.service_down);
  }
}

// A command of the user's own gets the job's title as its $1.
TEST_F(RealPrintSpoolerTest, ACommandGetsTheTitleAsItsFirstArgument) {
  RealPrintSpooler spooler("printf '%s' \"$1\" > '" + dir_ + "/job'; cat > /dev/null");
  EXPECT_TRUE(spooler.Print("x\r\n", "Mahnungen (Versäumnis über 3 Tage)").ok);
  EXPECT_EQ(Received(), "Mahnungen (Versäumnis über 3 Tage)");
}

// lp is run as "lp -t TITLE"; a stand-in lp on the path writes down its arguments.
TEST_F(RealPrintSpoolerTest, LpGetsTheTitle) {
  std::ofstream(dir_ + "/lp") << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << dir_
                              << "/job'\ncat > /dev/null\n";
  ASSERT_EQ(chmod((dir_ + "/lp").c_str(), 0755), 0);
  EnvSetting path("PATH", dir_ + ":/usr/bin:/bin");
  RealPrintSpooler spooler("");
  EXPECT_TRUE(spooler.Print("x\r\n", "Erinnerungen (bis Sa,12.3.1994)").ok);
  EXPECT_EQ(Received(), "-t|Erinnerungen (bis Sa,12.3.1994)|");
}

TEST(PrintCommandSetting, FromTheEnvironment) {
  fwtest::FakeHostEnv env;
  EXPECT_EQ(PrintCommandSetting(env), "");
  env.SetVar("FW_PRINT_COMMAND", "cat >> liste.txt");
  EXPECT_EQ(PrintCommandSetting(env), "cat >> liste.txt");
}

}  // namespace
}  // namespace platform
