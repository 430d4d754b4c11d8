/*
 * Checks how the program's directory, data directory, temporary directory, file names and help
 * file are derived from the start-up name, the environment and the file system. Most tests walk a
 * table of cases and run each row against an in-memory file system and a fake host, so no real
 * directory is touched. They call the steps singly with the earlier results filled in by hand,
 * while the StartHelpers tests run the whole chain, in which each step needs the directories found
 * before it. The last test goes to the real host, because it depends on a real symbolic link.
 */
#include "divers/program_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "divers/helpers_startup.h"
#include "divers/params.h"
#include "platform/cp437.h"
#include "platform/io_error.h"
#include "testing/fake_host_env.h"
#include "testing/mem_file_system.h"
#include "testing/scratch_dir.h"

namespace divers {
namespace {

// Googletest makes a new fixture for each test, so both fakes start out empty. Table tests create
// their own inside the loop instead, because variables and directories set for one row would
// otherwise still be there in the next.
class ProgramFilesTest : public ::testing::Test {
 protected:
  fwtest::MemFileSystem fs_;
  fwtest::FakeHostEnv env_;
};

TEST_F(ProgramFilesTest, FindsTheProgramsDirectoryFromTheNameItWasStartedBy) {
  struct {
    const char* cwd;
    const char* invocation;
    const char* path;  // nullptr: PATH not set
    // Full paths of the files the fake host treats as executable. Their order is not the search
    // order: one row lists /opt/b/fw first and still expects /opt/a/fw, because /opt/a comes first
    // in PATH.
    std::vector<std::string> executables;
    const char* dir;
    const char* name;
  } kCases[] = {
      {"/home/u", "/opt/fw/fristwarte", "/usr/bin", {}, "/opt/fw/", "fristwarte"},
      {"/home/u", "./fristwarte", "/usr/bin", {}, "/home/u/", "fristwarte"},
      {"/home/u/work", "../bin/fw", nullptr, {}, "/home/u/bin/", "fw"},
      {"/w", "bin/../sub/./fw", nullptr, {}, "/w/sub/", "fw"},
      {"/w", "/a/b/../../../c/fw", nullptr, {}, "/c/", "fw"},
      {"/w", "//opt//fw///fristwarte", nullptr, {}, "/opt/fw/", "fristwarte"},
      {"/", "fw.bin", nullptr, {}, "/", "fw.bin"},
      {"/w/", "./x", nullptr, {}, "/w/", "x"},
      // A name without "/" is looked up in PATH: the first entry with an executable file wins.
      {"/w", "fw", "/usr/bin:/opt/a:/opt/b", {"/opt/b/fw", "/opt/a/fw"}, "/opt/a/", "fw"},
      {"/w", "fw", "/usr/bin:/opt/a", {"/opt/a/fwx"}, "/w/", "fw"},
      {"/w", "fw", "/usr/bin::/opt/a", {"/w/fw", "/opt/a/fw"}, "/w/", "fw"},
      {"/w", "fw", "bin:/opt/a", {"/w/bin/fw", "/opt/a/fw"}, "/w/bin/", "fw"},
      {"/w", "fw", "/opt/a/", {"/opt/a/fw"}, "/opt/a/", "fw"},
      {"/w", "fw", nullptr, {"/usr/bin/fw"}, "/w/", "fw"},
  };
  for (const auto& c : kCases) {
    fwtest::FakeHostEnv env;
    env.SetCurrentDir(c.cwd);
    // Without a value the variable stays unset, which is a case of its own: the name is then
    // expected in the current directory, even though /usr/bin/fw exists.
    if (c.path) env.SetVar("PATH", c.path);
    for (const std::string& e : c.executables) env.AddExecutable(e);
    ProgramFiles files;
    // Two rows traced: "bin/../sub/./fw" in /w is joined to /w/bin/../sub/./fw, ".." takes away
    // "bin" and "." nothing, which leaves /w/sub/. In "/a/b/../../../c/fw" the third ".." is
    // already at the root and stays there, which gives /c/.
    FindProgramPaths(env, c.invocation, &files);
    EXPECT_EQ(files.program_dir, c.dir) << c.invocation << " in " << c.cwd;
    EXPECT_EQ(files.program_name, c.name) << c.invocation << " in " << c.cwd;
    EXPECT_EQ(files.ProgramPath(), std::string(c.dir) + c.name);
  }
}

TEST_F(ProgramFilesTest, AStartWithoutAnyNameTakesTheFileTheSystemLoaded) {
  env_.SetCurrentDir("/w");
  env_.SetExecutablePath("/usr/local/bin/fristwarte");
  ProgramFiles files;
  // The current directory /w is set as well, so a result built from it instead of from the loaded
  // file would show.
  FindProgramPaths(env_, "", &files);
  EXPECT_EQ(files.ProgramPath(), "/usr/local/bin/fristwarte");
}

TEST_F(ProgramFilesTest, TakesTempWhenItCanBeEnteredAndReturnsToTheStartDirectory) {
  struct {
    const char* temp;  // nullptr: not set
    bool enterable;
    // Refused together with enterable describes a directory that exists but cannot be changed
    // into. It has to end in the same fallback as a missing one.
    bool refused;
    const char* want;
  } kCases[] = {
      {"/tmp", true, false, "/tmp/"},
      {"/tmp/", true, false, "/tmp/"},
      {"/var/tmp/fw", true, false, "/var/tmp/fw/"},
      // Without a usable TEMP the temporary files go where the data goes.
      {nullptr, false, false, "/home/u/.local/share/fristwarte/"},
      {"", false, false, "/home/u/.local/share/fristwarte/"},
      {"/gibt/es/nicht", false, false, "/home/u/.local/share/fristwarte/"},
      {"/root/tmp", true, true, "/home/u/.local/share/fristwarte/"},
  };
  for (const auto& c : kCases) {
    fwtest::FakeHostEnv env;
    env.SetCurrentDir("/home/u");
    if (c.temp) env.SetVar("TEMP", c.temp);
    if (c.temp && c.enterable) env.AddDir(c.temp);
    if (c.temp && c.refused) env.RefuseDir(c.temp);
    // The values follow the order of the struct's fields: program_dir, program_name, start_dir,
    // temp_dir, data_dir. A field inserted between them would shift these lists throughout the
    // tests. data_dir is filled in because FindTempDir falls back to it.
    ProgramFiles files{"/opt/fw/", "fristwarte", "", "", "/home/u/.local/share/fristwarte/"};
    EXPECT_FALSE(FindTempDir(env, &files).failed());
    EXPECT_EQ(files.temp_dir, c.want) << (c.temp ? c.temp : "(unset)");
    EXPECT_EQ(files.start_dir, "/home/u/");
    // TEMP is tried out by changing into it, and the current directory belongs to the whole
    // process. Without the way back, relative paths used later would be taken against the
    // temporary directory.
    EXPECT_EQ(env.current_dir(), "/home/u");
  }
}

TEST_F(ProgramFilesTest, AFailedReturnToTheStartDirectoryFailsWithItsRunTimeError) {
  env_.SetCurrentDir("/home/u");
  env_.SetVar("TEMP", "/tmp");
  env_.AddDir("/tmp");
  // The fake already stands in /home/u when that directory is refused, so entering /tmp succeeds
  // and the change back is the step that fails.
  env_.RefuseDir("/home/u");
  ProgramFiles files{"/opt/fw/", "fristwarte", "", "", "/opt/fw/"};
  EXPECT_EQ(FindTempDir(env_, &files), (DirFailure{5, "ChDir", "/home/u", 0}));
  // Although /tmp could be entered, temp_dir stays empty, so a caller cannot go on with half a
  // result.
  EXPECT_EQ(files.temp_dir, "");
}

TEST_F(ProgramFilesTest, BuildsTheNamesOfTheProgramsFiles) {
  // The files go to the data directory; the program's directory (here /usr/bin/) is not asked.
  struct {
    const char* data_dir;
    const char* program_name;
    // A std::string rather than a literal, because rows pass a converted CP437 name and one of 80
    // characters.
    std::string name;
    const char* extension;
    std::string want;
  } kCases[] = {
      {"/opt/fw/", "fristwarte", "", "INI", "/opt/fw/fristwarte.INI"},
      {"/opt/fw/", "fristwarte", "KUNDEN", "KDB", "/opt/fw/KUNDEN.KDB"},
      {"/home/u/.local/share/fristwarte/", "fristwarte", "KUNDEN", "LCK",
       "/home/u/.local/share/fristwarte/KUNDEN.LCK"},
      {"/opt/fw/", "fristwarte", "", "$$$", "/tmp/fristwarte.$$$"},
      {"/opt/fw/", "fristwarte", "KUNDEN", "$$$", "/tmp/KUNDEN.$$$"},
      {"/opt/fw/", "PROG.EXE", "", "INI", "/opt/fw/PROG.INI"},
      {"/opt/fw/", "fw.tar.gz", "", "INI", "/opt/fw/fw.tar.INI"},
      {"/opt/fw/", "fw.", "", "INI", "/opt/fw/fw.INI"},
      {"/opt/fw/", ".fw", "", "INI", "/opt/fw/.fw.INI"},
      {"/opt/fw.d/", "prog", "", "INI", "/opt/fw.d/prog.INI"},
      {"/opt/fw/", "fristwarte", platform::Cp("MÜLLER"), "KDB", "/opt/fw/MÜLLER.KDB"},
      {"/opt/fw/", "fristwarte", std::string(80, 'K'), "KDB",
       "/opt/fw/" + std::string(80, 'K') + ".KDB"},
  };
  for (const auto& c : kCases) {
    const ProgramFiles files{"/usr/bin/", c.program_name, "/home/u/", "/tmp/", c.data_dir};
    // With an empty name the last dot of the program's name decides: "fw.tar.gz" becomes
    // "fw.tar.INI" and "fw." becomes "fw.INI". A dot at the very front starts no extension, so
    // ".fw" becomes ".fw.INI", and the dot in the directory /opt/fw.d/ is not looked at. The Ü
    // goes in as one CP437 byte and comes out as UTF-8.
    EXPECT_EQ(files.BuildFileName(c.name, c.extension), c.want);
  }
  // This directory alone has 302 characters, more than the 255 at which HostToText cuts, so a path
  // passed through such a text on its way would come out shortened.
  const std::string deep = "/" + std::string(300, 'd') + "/";
  const ProgramFiles files{"/usr/bin/", "fristwarte", "/", "/tmp/", deep};
  EXPECT_EQ(files.BuildFileName("", "INI"), deep + "fristwarte.INI");
}

TEST_F(ProgramFilesTest, KeepsTheDataBesideAWritableProgramElseInTheUsersDataDirectory) {
  struct {
    bool program_dir_writable;
    const char* xdg_data_home;  // nullptr: not set
    const char* home;           // nullptr: not set
    const char* want;
  } kCases[] = {
      {true, "/x/data", "/home/u", "/opt/fw/"},
      {false, "/x/data", "/home/u", "/x/data/fristwarte/"},
      {false, "/x/data/", "/home/u", "/x/data/fristwarte/"},
      {false, nullptr, "/home/u", "/home/u/.local/share/fristwarte/"},
      {false, nullptr, "/home/u/", "/home/u/.local/share/fristwarte/"},
      // Empty or relative, XDG_DATA_HOME does not count.
      {false, "", "/home/u", "/home/u/.local/share/fristwarte/"},
      {false, "data", "/home/u", "/home/u/.local/share/fristwarte/"},
      {false, nullptr, "/home/u/../v", "/home/v/.local/share/fristwarte/"},
      // Nowhere else to go: the files stay beside the program and fail there.
      {false, nullptr, nullptr, "/opt/fw/"},
      {false, nullptr, "home", "/opt/fw/"},
  };
  for (const auto& c : kCases) {
    fwtest::MemFileSystem fs;
    // Just the home directory is prepared. The levels below it, such as .local and .local/share,
    // have to be created by FindDataDir.
    fs.AddDirectory("/home/u");
    if (!c.program_dir_writable) fs.SetReadOnlyDirectory("/opt/fw/");
    fwtest::FakeHostEnv env;
    if (c.xdg_data_home) env.SetVar("XDG_DATA_HOME", c.xdg_data_home);
    if (c.home) env.SetVar("HOME", c.home);
    ProgramFiles files{"/opt/fw/", "fristwarte", "/home/u/", "", ""};
    // No data file lies beside the program in these rows, so the choice rests on whether its
    // directory can be written and on the two variables.
    EXPECT_FALSE(FindDataDir(fs, env, {"fristwarte"}, &files).failed());
    const std::string label = std::string(c.xdg_data_home ? c.xdg_data_home : "(unset)") + " " +
                              (c.home ? c.home : "(unset)");
    EXPECT_EQ(files.data_dir, c.want) << label;
    // Every level of the data directory is there for the settings file to be created in.
    const std::string want(c.want);
    // The search starts at 1 to skip the root's slash. For /x/data/fristwarte/ the loop checks /x,
    // /x/data and /x/data/fristwarte.
    for (size_t slash = want.find('/', 1); slash != std::string::npos;
         slash = want.find('/', slash + 1)) {
      // When the data stays beside the program no directory has to be created, so there are no
      // levels to check.
      if (want == "/opt/fw/") break;
      EXPECT_TRUE(fs.HasDirectory(want.substr(0, slash))) << want;
    }
    EXPECT_EQ(files.BuildFileName("", "INI"), want + "fristwarte.INI") << label;
  }
}

TEST_F(ProgramFilesTest, DataBesideAProgramThatCannotWriteThereStaysThere) {
  struct {
    std::vector<std::string> files;  // in the program's directory
    // The names handed to FindDataDir. A file counts when its name is one of these with a database
    // extension, so Kunden.KDB holds the data in place when "Kunden" is listed and is passed over
    // when it is not.
    std::vector<std::string> databases;
    const char* want;
  } kCases[] = {
      {{"fristwarte.INI"}, {"fristwarte"}, "/opt/fw/"},
      {{"fristwarte.KDB"}, {"fristwarte"}, "/opt/fw/"},
      {{"fristwarte.KHT"}, {"fristwarte"}, "/opt/fw/"},
      // A database named on the command line counts where it lies.
      {{"Kunden.KDB"}, {"fristwarte", "Kunden"}, "/opt/fw/"},
      {{"Kunden.KDB"}, {"fristwarte"}, "/home/u/.local/share/fristwarte/"},
      {{"Kunden.KDB"}, {"fristwarte", "Andere"}, "/home/u/.local/share/fristwarte/"},
      // Neither: another program's files, a safety copy alone, an empty name.
      {{"fristwarte.txt", "fristwarte.$DB", "andere.KDB"},
       {"fristwarte", ""},
       "/home/u/.local/share/fristwarte/"},
      {{}, {"fristwarte"}, "/home/u/.local/share/fristwarte/"},
  };
  for (const auto& c : kCases) {
    fwtest::MemFileSystem fs;
    fs.AddDirectory("/home/u");
    // The files are empty on purpose: that they exist is enough, whatever they contain.
    for (const std::string& name : c.files) fs.SetFile("/opt/fw/" + name, "");
    // With the directory read-only, a result of /opt/fw/ can come from the files found there and
    // not from the right to write.
    fs.SetReadOnlyDirectory("/opt/fw/");
    fwtest::FakeHostEnv env;
    env.SetVar("HOME", "/home/u");
    ProgramFiles files{"/opt/fw/", "fristwarte", "/home/u/", "", ""};
    EXPECT_FALSE(FindDataDir(fs, env, c.databases, &files).failed());
    EXPECT_EQ(files.data_dir, c.want) << (c.files.empty() ? "(none)" : c.files.front());
    // The folder in the home directory may appear just when it is chosen. Otherwise an unused
    // empty data directory would be left behind.
    EXPECT_EQ(fs.HasDirectory("/home/u/.local/share/fristwarte"),
              c.want != std::string("/opt/fw/"));
  }
}

TEST_F(ProgramFilesTest, ADataDirectoryThatCannotBeMadeFailsWithItsRunTimeError) {
  struct {
    const char* blocker;  // a file where a directory has to go
    bool home_read_only;
    int want_code;
    const char* want_reason;
  } kCases[] = {
      {"/home/u/.local", false, 3, "ein Teil des Pfades ist kein Verzeichnis"},
      {"/home/u/.local/share/fristwarte", false, 3, "ein Teil des Pfades ist kein Verzeichnis"},
      {nullptr, true, 5, "Zugriff verweigert"},
  };
  for (const auto& c : kCases) {
    fwtest::MemFileSystem fs;
    fs.AddDirectory("/home/u");
    // Neither writable nor holding data, the program's directory drops out, which sends
    // FindDataDir to the home directory where the creation is to fail.
    fs.SetReadOnlyDirectory("/usr/local/bin");
    if (c.blocker) fs.SetFile(c.blocker, "");
    if (c.home_read_only) fs.SetReadOnlyDirectory("/home/u");
    fwtest::FakeHostEnv env;
    env.SetVar("HOME", "/home/u");
    ProgramFiles files{"/usr/local/bin/", "fristwarte", "/home/u/", "", ""};
    const DirFailure failure = FindDataDir(fs, env, {"fristwarte"}, &files);
    EXPECT_EQ(failure.code, c.want_code);
    EXPECT_EQ(failure.operation, "MkDir");
    // The failure names the whole directory that was wanted, not the level where creation stopped:
    // with a file at /home/u/.local it is still /home/u/.local/share/fristwarte/.
    EXPECT_EQ(failure.directory, "/home/u/.local/share/fristwarte/");
    // The run-time code is coarse, so the host's own error is kept beside it and supplies the
    // reason shown to the user. Comparing the text avoids tying the test to the host's error
    // numbers.
    EXPECT_EQ(platform::IoErrorReason(failure.host_error), c.want_reason);
  }
}

TEST_F(ProgramFilesTest, FindsTheHelpFileBesideTheProgramOrWhereItIsInstalled) {
  // The expected paths are worked out with this directory: /usr/local/bin/ and
  // ../share/fristwarte/ give /usr/local/share/fristwarte/. With another layout the rows would
  // mean nothing, so the test stops here.
  ASSERT_EQ(InstalledHelpDir(), "../share/fristwarte/") << "the cases assume the usual layout";
  struct {
    const char* program_dir;
    const char* program_name;
    const char* loaded;  // the file the system loaded; nullptr: not known
    std::vector<std::string> help_files;
    const char* want;
  } kCases[] = {
      // A build tree, or a link with the help file linked beside it.
      {"/src/build/",
       "fristwarte",
       "/src/build/fristwarte",
       {"/src/build/fristwarte.HLP", "/usr/share/fristwarte/fristwarte.HLP"},
       "/src/build/fristwarte.HLP"},
      // Installed and started through PATH.
      {"/usr/local/bin/",
       "fristwarte",
       nullptr,
       {"/usr/local/share/fristwarte/fristwarte.HLP"},
       "/usr/local/share/fristwarte/fristwarte.HLP"},
      // A link of another name in a directory of the user's to the installed program.
      {"/home/u/fw/",
       "fw",
       "/usr/local/bin/fristwarte",
       {"/usr/local/share/fristwarte/fristwarte.HLP"},
       "/usr/local/share/fristwarte/fristwarte.HLP"},
      // A link to the program of a build tree.
      {"/home/u/fw/",
       "fristwarte",
       "/src/build/fristwarte",
       {"/src/build/fristwarte.HLP"},
       "/src/build/fristwarte.HLP"},
      // Nowhere: the name beside the program, for the message.
      {"/home/u/fw/", "fw", "/usr/local/bin/fristwarte", {}, "/home/u/fw/fw.HLP"},
  };
  for (const auto& c : kCases) {
    fwtest::MemFileSystem fs;
    for (const std::string& name : c.help_files) fs.SetFile(name, "help");
    fwtest::FakeHostEnv env;
    if (c.loaded) env.SetExecutablePath(c.loaded);
    const ProgramFiles files{c.program_dir, c.program_name, "/home/u/", "/tmp/", "/home/u/"};
    // For the link "fw" the places are tried in this order: /home/u/fw/fw.HLP,
    // /home/u/share/fristwarte/fw.HLP, then with the loaded file's own name
    // /usr/local/bin/fristwarte.HLP and at last /usr/local/share/fristwarte/fristwarte.HLP, which
    // exists.
    EXPECT_EQ(FindHelpFile(fs, env, files), c.want) << c.program_dir << c.program_name;
  }
  // A directory of that name is no help file.
  fwtest::MemFileSystem fs;
  // A check for mere existence would stop at this directory and return a name that cannot be read
  // as a file. The search has to go on to the installed place.
  fs.AddDirectory("/opt/fw/fristwarte.HLP");
  fs.SetFile("/opt/share/fristwarte/fristwarte.HLP", "help");
  fwtest::FakeHostEnv env;
  const ProgramFiles files{"/opt/fw/", "fristwarte", "/", "/tmp/", "/opt/fw/"};
  EXPECT_EQ(FindHelpFile(fs, env, files), "/opt/share/fristwarte/fristwarte.HLP");
}

TEST_F(ProgramFilesTest, HostTextsBecomeCp437AndBack) {
  struct {
    // Bytes that are not valid UTF-8 become "_" too, and a broken sequence must not swallow what
    // follows: "\xC3(" keeps its bracket. The literal with \xFF is split because the hex escape
    // would otherwise take the "b" as another digit.
    const char* host;
    std::string text;
  } kCases[] = {
      {"kunden", "kunden"},
      {"Müller", platform::Cp("Müller")},
      {"Łódź", std::string("_").append(platform::Cp("ó")) + "d_"},
      {"a\xFF"
       "b",
       "a_b"},
      {"\xC3", "_"},
      {"\xC3(", "_("},
  };
  for (const auto& c : kCases) EXPECT_EQ(HostToText(c.host).view(), c.text) << c.host;
  EXPECT_EQ(TextToHost(platform::Cp("Größe")), "Größe");
}

TEST_F(ProgramFilesTest, StartHelpersTakesTheCommandLineAndFindsTheFiles) {
  env_.SetCurrentDir("/home/u");
  env_.SetVar("PATH", "/usr/bin:/opt/fw");
  env_.AddExecutable("/opt/fw/fristwarte");
  env_.SetVar("TEMP", "/tmp");
  env_.AddDir("/tmp");
  // Arguments arrive as UTF-8. The parameters keep their case and are stored as CP437 without
  // argv[0], whereas ParamValue returns the value in capitals, hence MÜLLER further down.
  const char* argv[] = {"fristwarte", "/F=Müller", "/?"};
  CommandLine line;
  ProgramFiles files;
  EXPECT_FALSE(StartHelpers(fs_, env_, 3, argv, &line, &files).failed());
  EXPECT_TRUE(line.info_mode());
  EXPECT_EQ(line.parameters(), (std::vector<std::string>{platform::Cp("/F=Müller"), "/?"}));
  Text value;
  EXPECT_TRUE(line.ParamValue("F", &value));
  EXPECT_EQ(value.view(), platform::Cp("MÜLLER"));
  EXPECT_EQ(files.ProgramPath(), "/opt/fw/fristwarte");
  // Neither HOME nor XDG_DATA_HOME is set in this host, so the program's directory is the result
  // whether or not it can be written.
  EXPECT_EQ(files.data_dir, "/opt/fw/");
  EXPECT_EQ(files.start_dir, "/home/u/");
  EXPECT_EQ(files.temp_dir, "/tmp/");

  const char* plain[] = {"/opt/fw/fristwarte", "/CHECK"};
  // The same line and files objects are used again: a second start has to replace the parameters
  // and reset the info mode, not add to what the first one left.
  EXPECT_FALSE(StartHelpers(fs_, env_, 2, plain, &line, &files).failed());
  EXPECT_FALSE(line.info_mode());
  EXPECT_EQ(line.parameters(), std::vector<std::string>{"/CHECK"});
}

TEST_F(ProgramFilesTest, StartHelpersFailsWhenTheCurrentDirectoryCannotBeRead) {
  env_.SetCurrentDir("");
  const char* argv[] = {"fristwarte"};
  CommandLine line;
  ProgramFiles files;
  // An empty current directory is how this fake reports one that cannot be read. The start stops
  // there because relative names could not be resolved without it.
  EXPECT_EQ(StartHelpers(fs_, env_, 1, argv, &line, &files), (DirFailure{3, "GetDir", "", 0}));
  EXPECT_EQ(files.program_name, "") << "nothing after the failed step is done";
}

TEST(UnitBannerLine, PadsTheUnitNameTo32Characters) {
  // The rest is appended exactly as passed; the blank before "Rest" comes from the argument
  // itself.
  EXPECT_EQ(UnitBannerLine("Datum", "Ver. 1.16", " Rest").view(),
            "Unit Datum                      Ver. 1.16 Rest");
}

// On the real host: a symbolic link to the program, found through PATH, makes the link's
// directory the program's directory.
TEST(ProgramFilesOnTheHost, ASymbolicLinkToTheProgramIsNotFollowed) {
  const std::string root = fwtest::MakeScratchDir("fw_paths_");
  ASSERT_FALSE(root.empty());
  ASSERT_EQ(mkdir((root + "/install").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((root + "/data").c_str(), 0755), 0);
  { std::ofstream(root + "/install/fristwarte") << "#!/bin/sh\n"; }
  // The search in PATH accepts executable files only, so without these bits the link would not be
  // found.
  ASSERT_EQ(chmod((root + "/install/fristwarte").c_str(), 0755), 0);
  ASSERT_EQ(symlink((root + "/install/fristwarte").c_str(), (root + "/data/fristwarte").c_str()),
            0);
  const char* saved_path = std::getenv("PATH");
  // Copied before PATH is changed, since setenv may invalidate the pointer that getenv returned.
  const std::string old_path = saved_path ? saved_path : "";
  // The link's directory goes in front, so that a fristwarte installed on the machine cannot be
  // found first.
  setenv("PATH", (root + "/data:" + old_path).c_str(), 1);

  platform::RealHostEnv env;
  ProgramFiles files;
  // From here on the checks are EXPECT and not ASSERT, so a failure still reaches the lines that
  // put PATH back and delete the scratch directory.
  FindProgramPaths(env, "fristwarte", &files);
  EXPECT_EQ(files.program_dir, root + "/data/");
  FindProgramPaths(env, root + "/data/../data/fristwarte", &files);
  EXPECT_EQ(files.program_dir, root + "/data/");

  setenv("PATH", old_path.c_str(), 1);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace divers
