// The ncursesw backend on a pseudo-terminal whose output libvterm renders: glyphs, colours, only
// changed cells sent, keys and mouse read back, unusable terminals refused, and the terminal
// restored at the end and on signals.
#include "platform/ncurses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"

namespace platform {
namespace {

class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master_);
    unlockpt(master_);
    name_ = ptsname(master_);
    slave_ = open(name_.c_str(), O_RDWR | O_NOCTTY);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(slave_, TIOCSWINSZ, &ws);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    close(slave_);
    if (master_ >= 0) close(master_);
  }
  int slave() const { return slave_; }
  // Hangs the terminal up, as a closed terminal window does.
  void CloseMaster() {
    close(master_);
    master_ = -1;
  }
  const std::string& name() const { return name_; }
  // Everything the program wrote so far (waits a little for late bytes).
  std::string Drain(int wait_ms = 100) {
    std::string out;
    char buf[4096];
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, wait_ms) <= 0) break;
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  void Send(std::string_view bytes) {
    ssize_t ignored = write(master_, bytes.data(), bytes.size());
    (void)ignored;
  }
  bool Canonical() const {
    termios t;
    tcgetattr(slave_, &t);
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
  }

 private:
  int master_;
  int slave_;
  std::string name_;
};

// A terminal screen that shows what the program wrote.
class Screen {
 public:
  Screen() : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Screen() { vterm_free(vt_); }
  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  VTermScreenCell Cell(int x, int y) const {
    VTermScreenCell c;
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &c);
    return c;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

class EnvTerm {
 public:
  explicit EnvTerm(const char* term) {
    const char* old = std::getenv("TERM");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TERM", term, 1);
    unsetenv("NO_COLOR");
  }
  ~EnvTerm() {
    if (had_) {
      setenv("TERM", old_.c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }

 private:
  bool had_;
  std::string old_;
};

std::unique_ptr<NcursesTerminal> OpenOn(const Pty& pty, FILE** in, FILE** out, std::string* error) {
  *in = fdopen(dup(pty.slave()), "r");
  *out = fdopen(dup(pty.slave()), "w");
  return NcursesTerminal::Open(*in, *out, error);
}

std::vector<ScreenCell> Blank() { return std::vector<ScreenCell>(80 * 25, ScreenCell{' ', 0x07}); }

int Index(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

TEST(NcursesTerminal, DrawsGlyphsAndColoursAndSendsOnlyChangedCells) {
  EnvTerm term("xterm-256color");
  Pty pty;
  Screen screen;
  FILE *in, *out;
  std::string error;
  auto t = OpenOn(pty, &in, &out, &error);
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(t->Width(), 80);
  EXPECT_EQ(t->Height(), 25);
  EXPECT_GE(t->Colors(), 16);
  std::vector<ScreenCell> cells = Blank();
  struct Case {
    int x;
    uint8_t ch;
    uint8_t attr;
    uint32_t code_point;
    int fg, bg;
  } cases[] = {
      {0, 0xC9, 0x1F, 0x2554, 15, 4},  // ╔ white on blue
      {1, 0x84, 0x2E, 0x00E4, 11, 2},  // ä yellow on green
      {2, 0xFE, 0x70, 0x25A0, 0, 7},   // ■ black on gray
      {3, 'A', 0xCF, 'A', 15, 9},      // bright background from bit 7
      {4, 0xB0, 0x71, 0x2591, 4, 7},   // ░ the desktop's shade
  };
  for (const Case& c : cases) cells[static_cast<size_t>(c.x)] = {c.ch, c.attr};
  t->Present(cells, 80, 25, CursorState{}, AttributeMode::kColor);
  screen.Feed(pty.Drain());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const VTermScreenCell cell = screen.Cell(c.x, 0);
    EXPECT_EQ(cell.chars[0], c.code_point);
    EXPECT_EQ(Index(cell.fg), c.fg);
    EXPECT_EQ(Index(cell.bg), c.bg);
  }

  // The same picture again sends (almost) nothing; one changed cell sends a few bytes.
  t->Present(cells, 80, 25, CursorState{}, AttributeMode::kColor);
  EXPECT_LT(pty.Drain().size(), 8u);
  cells[80 * 10 + 40] = {'Z', 0x1E};
  t->Present(cells, 80, 25, CursorState{}, AttributeMode::kColor);
  const std::string one = pty.Drain();
  EXPECT_LT(one.size(), 64u);
  screen.Feed(one);
  EXPECT_EQ(screen.Cell(40, 10).chars[0], uint32_t{'Z'});
  EXPECT_EQ(Index(screen.Cell(40, 10).fg), 11);

  // Monochrome manner: attributes instead of colours.
  cells[5] = {'R', 0x70};
  cells[6] = {'U', 0x01};
  cells[7] = {'B', 0x0F};
  t->Invalidate();
  t->Present(cells, 80, 25, CursorState{}, AttributeMode::kMonochrome);
  screen.Feed(pty.Drain());
  EXPECT_TRUE(screen.Cell(5, 0).attrs.reverse);
  EXPECT_NE(screen.Cell(6, 0).attrs.underline, 0u);
  EXPECT_TRUE(screen.Cell(7, 0).attrs.bold);

  // Closing gives the terminal back: mouse reports off, the main screen, the saved settings.
  t->Close();
  const std::string tail = pty.Drain();
  EXPECT_NE(tail.find("\033[?1002l"), std::string::npos);
  EXPECT_NE(tail.find("\033[?1049l"), std::string::npos);
  EXPECT_TRUE(pty.Canonical());
  t.reset();
  fclose(in);
  fclose(out);
}

// The console while the terminal is open: its bell rings through the terminal at once, and a
// line shows the console (the main screen, line mode) until the next Present after a moment.
TEST(NcursesTerminal, TheConsoleRingsThroughItAndIsShownForAMomentWhenALineIsWritten) {
  EnvTerm term("xterm-256color");
  Pty pty;
  FILE* lines = std::tmpfile();  // the console's own output
  RealConsole console(stdin, lines);
  FILE* in = fdopen(dup(pty.slave()), "r");
  FILE* out = fdopen(dup(pty.slave()), "w");
  std::string error;
  auto t = NcursesTerminal::Open(in, out, &error, &console);
  ASSERT_NE(t, nullptr) << error;
  std::vector<ScreenCell> cells = Blank();
  cells[0] = {'X', 0x1F};
  t->Present(cells, 80, 25, CursorState{}, AttributeMode::kColor);
  pty.Drain();

  console.Write("\a");
  console.Flush();
  const std::string bell = pty.Drain();
  EXPECT_NE(bell.find('\a'), std::string::npos);
  EXPECT_EQ(bell.find("\033[?1049l"), std::string::npos);  // nothing to show yet
  EXPECT_FALSE(pty.Canonical());

  const int64_t shown_at = t->NowMilliseconds();
  console.WriteLine("Zeile");  // a line shows the console, then it is written
  EXPECT_EQ(std::ftell(lines), 6);
  EXPECT_NE(pty.Drain().find("\033[?1049l"), std::string::npos);
  EXPECT_TRUE(pty.Canonical());

  t->Present(cells, 80, 25, CursorState{}, AttributeMode::kColor);
  EXPECT_GE(t->NowMilliseconds() - shown_at, NcursesTerminal::kConsoleShowMs - 50);
  const std::string back = pty.Drain();
  const size_t taken = back.find("\033[?1049h");
  ASSERT_NE(taken, std::string::npos);
  EXPECT_NE(back.find('X', taken), std::string::npos);  // the picture drawn again
  EXPECT_FALSE(pty.Canonical());
  t->Close();
  t.reset();
  fclose(in);
  fclose(out);
  fclose(lines);
}

TEST(NcursesTerminal, ReadsKeysAndMouseAsInputItems) {
  EnvTerm term("xterm-256color");
  Pty pty;
  FILE *in, *out;
  std::string error;
  auto t = OpenOn(pty, &in, &out, &error);
  ASSERT_NE(t, nullptr) << error;
  pty.Drain(20);
  using K = TermKey;
  struct Case {
    const char* bytes;
    std::vector<InputItem> want;
  } cases[] = {
      {"\033x", {InputItem::Byte(0x1B), InputItem::Byte('x')}},
      {"\xC3\xA4", {InputItem::Byte(0xC3), InputItem::Byte(0xA4)}},
      {"\033[A", {InputItem::Key(K::kUp)}},
      {"\033[1;5D", {InputItem::Key(K::kLeft, kModCtrl)}},
      {"\033[1;2C", {InputItem::Key(K::kRight, kModShift)}},
      {"\033[H", {InputItem::Key(K::kHome)}},
      {"\033[1~", {InputItem::Key(K::kHome)}},
      {"\033[4~", {InputItem::Key(K::kEnd)}},
      {"\033[F", {InputItem::Key(K::kEnd)}},
      {"\033OP", {InputItem::Key(K::kF1)}},
      {"\033[1;2P", {InputItem::Key(K::kF1, kModShift)}},
      {"\033[15;5~", {InputItem::Key(K::kF5, kModCtrl)}},
      {"\033[1;3R", {InputItem::Key(K::kF3, kModAlt)}},
      {"\033[3~", {InputItem::Key(K::kDelete)}},
      {"\033[Z", {InputItem::Key(K::kBackTab)}},
      {"\033[<0;5;3M", {InputItem::Mouse({MouseReport::kPress, kTermButtonLeft, 4, 2})}},
      {"\033[<0;5;3m", {InputItem::Mouse({MouseReport::kRelease, kTermButtonLeft, 4, 2})}},
      {"\033[<2;7;1M", {InputItem::Mouse({MouseReport::kPress, kTermButtonRight, 6, 0})}},
      {"\033[<64;1;1M", {InputItem::Mouse({MouseReport::kWheelUp, 0, 0, 0})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    pty.Send(c.bytes);
    std::vector<InputItem> got;
    // A lone escape is held back for the escape delay; wait for the whole burst.
    for (int i = 0; i < 20 && got.size() < c.want.size(); ++i) t->Poll(100, &got);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.want[i].kind);
      EXPECT_EQ(got[i].byte, c.want[i].byte);
      EXPECT_EQ(got[i].key, c.want[i].key);
      EXPECT_EQ(got[i].modifiers, c.want[i].modifiers);
      EXPECT_EQ(got[i].mouse.kind, c.want[i].mouse.kind);
      EXPECT_EQ(got[i].mouse.button, c.want[i].mouse.button);
      EXPECT_EQ(got[i].mouse.x, c.want[i].mouse.x);
      EXPECT_EQ(got[i].mouse.y, c.want[i].mouse.y);
    }
  }
  t->Close();
  fclose(in);
  fclose(out);
}

TEST(NcursesTerminal, RefusesTerminalsItCannotDrive) {
  struct Case {
    const char* term;
    bool tty;
    const char* message_part;
  } cases[] = {
      {"dumb", true, "Cursor"},
      {"no-such-terminal-here", true, "Unbekanntes Terminal"},
      {"xterm-256color", false, "kein Terminal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    EnvTerm term(c.term);
    Pty pty;
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    FILE* in = fdopen(dup(pty.slave()), "r");
    FILE* out = c.tty ? fdopen(dup(pty.slave()), "w") : fdopen(pipe_fds[1], "w");
    std::string error;
    EXPECT_EQ(NcursesTerminal::Open(in, out, &error), nullptr);
    EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
    EXPECT_TRUE(pty.Drain(10).empty());
    fclose(in);
    fclose(out);
    close(pipe_fds[0]);
    if (c.tty) close(pipe_fds[1]);
  }
}

// Runs a child that takes the terminal on the pty and then waits; returns its pid after it has
// drawn. The child never returns into the test.
pid_t StartChild(Pty& pty, int sync_fd, bool wait_for_resume) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  FILE *in, *out;
  std::string error;
  auto t = OpenOn(pty, &in, &out, &error);
  if (t == nullptr) _exit(90);
  std::vector<ScreenCell> cells = Blank();
  cells[0] = {'X', 0x1F};
  t->Present(cells, 80, 25, CursorState{}, AttributeMode::kColor);
  const char ready = 'r';
  if (write(sync_fd, &ready, 1) != 1) _exit(91);
  for (int i = 0; i < 200; ++i) {
    std::vector<InputItem> burst;
    t->Poll(50, &burst);
    if (wait_for_resume && !burst.empty() && burst[0].kind == InputItem::kResize) {
      t->Present(cells, 80, 25, CursorState{}, AttributeMode::kColor);
      _exit(0);
    }
  }
  _exit(92);
}

void WaitForByte(int fd) {
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  char c;
  ASSERT_EQ(read(fd, &c, 1), 1);
}

TEST(NcursesTerminal, RestoresTheTerminalWhenASignalEndsTheProgram) {
  EnvTerm term("xterm-256color");
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGILL}) {
    SCOPED_TRACE(strsignal(sig));
    Pty pty;
    int sync[2];
    ASSERT_EQ(pipe(sync), 0);
    const pid_t pid = StartChild(pty, sync[1], false);
    WaitForByte(sync[0]);
    const std::string before = pty.Drain(20);
    EXPECT_FALSE(pty.Canonical());
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string after = pty.Drain(20);
    EXPECT_NE(after.find("\033[?1002l"), std::string::npos);
    EXPECT_NE(after.find("\033[?1049l"), std::string::npos);
    EXPECT_TRUE(pty.Canonical());
    // The program ends by the same signal, after the terminal was restored.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    close(sync[0]);
    close(sync[1]);
  }
}

TEST(NcursesTerminal, AHungUpTerminalEndsTheInputInsteadOfSpinning) {
  EnvTerm term("xterm-256color");
  Pty pty;
  int sync[2];
  ASSERT_EQ(pipe(sync), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    pty.CloseMaster();  // only the parent's side keeps the terminal up
    FILE *in, *out;
    std::string error;
    auto t = OpenOn(pty, &in, &out, &error);
    if (t == nullptr) _exit(90);
    const char ready = 'r';
    if (write(sync[1], &ready, 1) != 1) _exit(91);
    for (int i = 0; i < 100; ++i) {
      std::vector<InputItem> burst;
      if (t->Poll(50, &burst) == PollResult::kEnded) _exit(0);
    }
    _exit(92);  // still polling after five seconds
  }
  WaitForByte(sync[0]);
  pty.Drain(20);
  pty.CloseMaster();
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  close(sync[0]);
  close(sync[1]);
}

TEST(NcursesTerminal, CtrlZGivesTheTerminalBackAndFgRedrawsEverything) {
  EnvTerm term("xterm-256color");
  Pty pty;
  int sync[2];
  ASSERT_EQ(pipe(sync), 0);
  const pid_t pid = StartChild(pty, sync[1], true);
  WaitForByte(sync[0]);
  pty.Drain(20);
  kill(pid, SIGTSTP);
  int status = 0;
  // The child stops (unless its process group may not stop, when it goes on at once and may
  // already have ended here).
  bool ended = false;
  for (int i = 0; i < 250; ++i) {
    const pid_t w = waitpid(pid, &status, WUNTRACED | WNOHANG);
    if (w == pid) {
      ended = WIFEXITED(status) || WIFSIGNALED(status);
      break;
    }
    usleep(20000);
  }
  const std::string stopped = pty.Drain(50);
  EXPECT_NE(stopped.find("\033[?1049l"), std::string::npos);
  kill(pid, SIGCONT);
  if (!ended) {
    pid_t w;
    while ((w = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    ASSERT_EQ(w, pid);
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string resumed = stopped + pty.Drain(50);
  const size_t back = resumed.find("\033[?1049h", resumed.find("\033[?1049l"));
  ASSERT_NE(back, std::string::npos);
  // The full redraw sends the cell again after the screen was taken back.
  EXPECT_NE(resumed.find('X', back), std::string::npos);
  close(sync[0]);
  close(sync[1]);
}

}  // namespace
}  // namespace platform
