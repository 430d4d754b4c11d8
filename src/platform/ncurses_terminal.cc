#include "platform/ncurses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
// ncurses defines these as macros; they clash with ordinary names below.
#undef lines
#undef columns

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/end_signals.h"
#include "platform/process.h"
#include "platform/terminal_style.h"

namespace platform {
namespace {

constexpr char kMouseOn[] = "\033[?1002h";
constexpr char kMouseOff[] = "\033[?1002l\033[?1000l\033[?1006l";

// State for the signal handlers: prepared while the terminal is opened, read by handlers.
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_resumed = 0;
int g_tty_fd = -1;
termios g_saved_termios;    // the shell's settings
termios g_program_termios;  // ours, for resuming after Ctrl-Z
char g_reset[512];
size_t g_reset_len = 0;
char g_init[256];
size_t g_init_len = 0;
NcursesTerminal* g_open = nullptr;

// Lends the open terminal to the console when it must ask the user something or show a line.
class ConsoleLoan : public ScreenHolder {
 public:
  void LendScreen() override {
    if (g_open != nullptr) g_open->Suspend();
  }
  void TakeScreenBack() override {
    if (g_open != nullptr) g_open->Resume();
  }
  void ShowConsole() override {
    if (g_open != nullptr) g_open->ShowConsole();
  }
  void RingBell() override {
    if (g_open != nullptr) g_open->Beep();
  }
};
// The console keeps a pointer to its screen holder, and the open terminal comes and goes under it
// (g_open), so the one loan lives as long as the process.
ConsoleLoan g_console_loan;
// Signal handlers are process-wide: they are installed once per process.
bool g_handlers_installed = false;

// Besides the signals of the orderly end, the crash signals: they end the program at once, and
// the terminal is given back before.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[NSIG];
struct sigaction g_stop_action;

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void Append(char* buf, size_t cap, size_t* len, const char* s) {
  const size_t n = std::strlen(s);
  if (*len + n >= cap) return;
  std::memcpy(buf + *len, s, n);
  *len += n;
}

// The output of a terminfo string as the terminal library sends it: its padding ("$<2>") is
// turned into delays or pad characters, never sent as it stands. tputs hands each byte to a
// function without context, hence the string it goes to.
std::string g_captured;

int CaptureByte(int c) {
  g_captured.push_back(static_cast<char>(c));
  return c;
}

void AppendCapability(char* buf, size_t cap, size_t* len, const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
  g_captured.clear();
  tputs(s, 1, CaptureByte);
  if (*len + g_captured.size() >= cap) return;
  std::memcpy(buf + *len, g_captured.data(), g_captured.size());
  *len += g_captured.size();
}

void OnEndSignal(int sig) {
  const int saved = errno;
  RestoreTerminalNow();
  sigaction(sig, &g_previous[sig], nullptr);
  errno = saved;
  raise(sig);
}

void OnStop(int) {
  const int saved = errno;
  if (g_active) {
    WriteAll(g_tty_fd, g_reset, g_reset_len);
    tcsetattr(g_tty_fd, TCSADRAIN, &g_saved_termios);
  }
  signal(SIGTSTP, SIG_DFL);
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, &old);
  raise(SIGTSTP);
  // Here the shell's fg has continued the program.
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &g_stop_action, nullptr);
  if (g_active) {
    tcsetattr(g_tty_fd, TCSADRAIN, &g_program_termios);
    WriteAll(g_tty_fd, g_init, g_init_len);
  }
  g_resumed = 1;
  errno = saved;
}

void InstallHandlers() {
  if (g_handlers_installed) return;
  g_handlers_installed = true;
  std::vector<int> signals = OrderlyEndSignals();
  signals.insert(signals.end(), std::begin(kCrashSignals), std::end(kCrashSignals));
  for (int sig : signals) {
    struct sigaction previous;
    sigaction(sig, nullptr, &previous);
    // A signal the caller ignores (nohup) stays ignored.
    if (previous.sa_handler == SIG_IGN) continue;
    g_previous[sig] = previous;
    struct sigaction a;
    std::memset(&a, 0, sizeof a);
    a.sa_handler = OnEndSignal;
    sigemptyset(&a.sa_mask);
    sigaction(sig, &a, nullptr);
  }
  struct sigaction previous;
  sigaction(SIGTSTP, nullptr, &previous);
  if (previous.sa_handler != SIG_IGN) {
    std::memset(&g_stop_action, 0, sizeof g_stop_action);
    g_stop_action.sa_handler = OnStop;
    sigemptyset(&g_stop_action.sa_mask);
    sigaction(SIGTSTP, &g_stop_action, nullptr);
  }
}

std::string Message(std::string_view utf8) { return Cp(utf8); }

struct KeyName {
  int code;
  TermKey key;
  uint8_t mods;
};

// ncurses' own key codes.
const KeyName kCursesKeys[] = {
    {KEY_UP, TermKey::kUp, 0},
    {KEY_DOWN, TermKey::kDown, 0},
    {KEY_LEFT, TermKey::kLeft, 0},
    {KEY_RIGHT, TermKey::kRight, 0},
    {KEY_HOME, TermKey::kHome, 0},
    {KEY_END, TermKey::kEnd, 0},
    {KEY_A1, TermKey::kHome, 0},
    {KEY_C1, TermKey::kEnd, 0},
    {KEY_FIND, TermKey::kHome, 0},
    {KEY_SELECT, TermKey::kEnd, 0},
    {KEY_PPAGE, TermKey::kPageUp, 0},
    {KEY_NPAGE, TermKey::kPageDown, 0},
    {KEY_A3, TermKey::kPageUp, 0},
    {KEY_C3, TermKey::kPageDown, 0},
    {KEY_IC, TermKey::kInsert, 0},
    {KEY_DC, TermKey::kDelete, 0},
    {KEY_BACKSPACE, TermKey::kBackspace, 0},
    {KEY_BTAB, TermKey::kBackTab, 0},
    {KEY_ENTER, TermKey::kEnter, 0},
    {KEY_SLEFT, TermKey::kLeft, kModShift},
    {KEY_SRIGHT, TermKey::kRight, kModShift},
    {KEY_SR, TermKey::kUp, kModShift},
    {KEY_SF, TermKey::kDown, kModShift},
    {KEY_SHOME, TermKey::kHome, kModShift},
    {KEY_SEND, TermKey::kEnd, kModShift},
    {KEY_SPREVIOUS, TermKey::kPageUp, kModShift},
    {KEY_SNEXT, TermKey::kPageDown, kModShift},
    {KEY_SIC, TermKey::kInsert, kModShift},
    {KEY_SDC, TermKey::kDelete, kModShift},
};

}  // namespace

void RestoreTerminalNow() {
  if (!g_active) return;
  g_active = 0;
  WriteAll(g_tty_fd, g_reset, g_reset_len);
  tcsetattr(g_tty_fd, TCSADRAIN, &g_saved_termios);
}

std::unique_ptr<NcursesTerminal> NcursesTerminal::Open(FILE* in, FILE* out, std::string* error,
                                                       RealConsole* console) {
  // Only the character type: a German LC_NUMERIC would change how numbers are read.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  if (g_open != nullptr) {
    *error = Message("Das Terminal ist bereits geöffnet.");
    return nullptr;
  }
  const int fd = fileno(out);
  if (fd < 0 || !isatty(fd)) {
    *error = Message("Die Ausgabe ist kein Terminal; die Bildschirmoberfläche kann nicht starten.");
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  int err = 0;
  if (term == nullptr || *term == '\0' || setupterm(term, fd, &err) != OK) {
    *error = Message("Unbekanntes Terminal (TERM=") + (term != nullptr ? term : "") +
             Message("); die Bildschirmoberfläche kann nicht starten.");
    return nullptr;
  }
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  // The reset string, built now so that a signal handler only has to write it; the terminal's
  // strings in it are the bytes the terminal library would send.
  g_reset_len = 0;
  Append(g_reset, sizeof g_reset, &g_reset_len, kMouseOff);
  AppendCapability(g_reset, sizeof g_reset, &g_reset_len, "sgr0");
  AppendCapability(g_reset, sizeof g_reset, &g_reset_len, "cnorm");
  AppendCapability(g_reset, sizeof g_reset, &g_reset_len, "rmkx");
  AppendCapability(g_reset, sizeof g_reset, &g_reset_len, "rmcup");
  g_init_len = 0;
  AppendCapability(g_init, sizeof g_init, &g_init_len, "smcup");
  AppendCapability(g_init, sizeof g_init, &g_init_len, "smkx");
  Append(g_init, sizeof g_init, &g_init_len, "\033[?1000h");
  Append(g_init, sizeof g_init, &g_init_len, kMouseOn);
  del_curterm(cur_term);
  if (!addressable) {
    *error =
        Message("Das Terminal (TERM=") + term +
        Message(") kann den Cursor nicht setzen; die Bildschirmoberfläche kann nicht starten.");
    return nullptr;
  }
  if (tcgetattr(fd, &g_saved_termios) != 0) {
    *error = Message("Die Terminaleinstellungen können nicht gelesen werden.");
    return nullptr;
  }
  g_tty_fd = fd;
  // Our handlers go in first, so that ncurses does not put its own in their place.
  InstallHandlers();

  std::unique_ptr<NcursesTerminal> t(new NcursesTerminal());
  SCREEN* screen = newterm(term, out, in);
  if (screen == nullptr) {
    *error = Message("Das Terminal (TERM=") + term + Message(") kann nicht geöffnet werden.");
    return nullptr;
  }
  set_term(screen);
  t->screen_ = screen;
  t->in_ = in;
  t->out_ = out;
  t->console_ = console;
  t->open_ = true;
  g_active = 1;
  g_open = t.get();
  // Console lines written from now on wait until the terminal is given back.
  if (console != nullptr) console->SetScreenHolder(&g_console_loan);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
  if (has_colors()) {
    start_color();
    t->colors_ = COLORS;
  }
  const char* no_color = std::getenv("NO_COLOR");
  t->color_suppressed_ = no_color != nullptr && *no_color != '\0';
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouseinterval(0);
  std::fputs(kMouseOn, out);
  std::fflush(out);
  t->DefineExtraKeys();
  curs_set(0);
  refresh();
  tcgetattr(fd, &g_program_termios);
  return t;
}

NcursesTerminal::~NcursesTerminal() { Close(); }

void CloseOpenTerminal() {
  if (g_open != nullptr) g_open->Close();
}

std::unique_ptr<Terminal> NcursesTerminalSource::Open(std::string* error) {
  std::unique_ptr<NcursesTerminal> t = NcursesTerminal::Open(stdin, stdout, error, console_);
  if (t != nullptr && !exit_handler_pushed_) {
    exit_handler_pushed_ = true;
    end_->PushExitHandler(CloseOpenTerminal);
  }
  return t;
}

void NcursesTerminal::Close() {
  if (!open_) return;
  open_ = false;
  set_term(static_cast<SCREEN*>(screen_));
  if (!suspended_) {
    std::fputs(kMouseOff, out_);
    std::fflush(out_);
    curs_set(1);
    endwin();
  }
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  // endwin gave the screen back; the saved settings and the reset string make sure of the rest.
  // A terminal in line mode (the console shown when the program ends) has all that already, and
  // the reset string would take the cursor back above the lines written meanwhile.
  if (g_active && !suspended_) RestoreTerminalNow();
  g_active = 0;
  g_open = nullptr;
  // The lines written meanwhile appear on the normal screen now.
  if (console_ != nullptr) console_->SetScreenHolder(nullptr);
}

void NcursesTerminal::DefineExtraKeys() {
  for (const KeyName& k : kCursesKeys) keys_[k.code] = {k.key, k.mods};
  // F-keys: 1 to 12 alone, 13 to 24 with Shift, 25 to 36 with Ctrl, 37 to 48 with Ctrl and
  // Shift, 49 to 60 with Alt.
  static constexpr uint8_t kFMods[] = {0, kModShift, kModCtrl, kModCtrl | kModShift, kModAlt};
  for (int group = 0; group < 5; ++group) {
    for (int n = 1; n <= 12; ++n) {
      keys_[KEY_F(group * 12 + n)] = {static_cast<TermKey>(static_cast<int>(TermKey::kF1) + n - 1),
                                      kFMods[group]};
    }
  }
  // Home and End as the various terminals send them, where terminfo lacks them.
  static const char* const kHome[] = {"\033[1~", "\033[7~", "\033[H", "\033OH"};
  static const char* const kEnd[] = {"\033[4~", "\033[8~", "\033[F", "\033OF"};
  // Cursor keys in both the normal and the application mode, whichever the terminal sends.
  struct Plain {
    const char* seq;
    int code;
  };
  static const Plain kPlain[] = {{"\033[A", KEY_UP},    {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT},
                                 {"\033[D", KEY_LEFT},  {"\033OA", KEY_UP},   {"\033OB", KEY_DOWN},
                                 {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT}};
  for (const Plain& p : kPlain) {
    if (key_defined(p.seq) == 0) define_key(p.seq, p.code);
  }
  for (const char* s : kHome) {
    if (key_defined(s) == 0) define_key(s, KEY_HOME);
  }
  for (const char* s : kEnd) {
    if (key_defined(s) == 0) define_key(s, KEY_END);
  }
  // Cursor keys with modifiers in the xterm manner: ESC [ 1 ; m X and ESC [ n ; m ~.
  struct Final {
    const char* text;
    TermKey key;
  };
  static const Final kFinals[] = {{"A", TermKey::kUp},    {"B", TermKey::kDown},
                                  {"C", TermKey::kRight}, {"D", TermKey::kLeft},
                                  {"H", TermKey::kHome},  {"F", TermKey::kEnd}};
  static const Final kTildes[] = {{"2", TermKey::kInsert},
                                  {"3", TermKey::kDelete},
                                  {"5", TermKey::kPageUp},
                                  {"6", TermKey::kPageDown}};
  int next_code = KEY_MAX + 1;
  auto bind = [&](const std::string& seq, TermKey key, uint8_t mods) {
    int code = key_defined(seq.c_str());
    if (code <= 0) {
      code = next_code++;
      if (define_key(seq.c_str(), code) != OK) return;
    }
    keys_[code] = {key, mods};
  };
  for (int m = 2; m <= 8; ++m) {
    const int bits = m - 1;
    const uint8_t mods = static_cast<uint8_t>(
        ((bits & 1) ? kModShift : 0) | ((bits & 2) ? kModAlt : 0) | ((bits & 4) ? kModCtrl : 0));
    for (const Final& f : kFinals) {
      bind("\033[1;" + std::to_string(m) + f.text, f.key, mods);
    }
    for (const Final& f : kTildes) {
      bind(std::string("\033[") + f.text + ";" + std::to_string(m) + "~", f.key, mods);
    }
  }
}

int NcursesTerminal::Width() { return open_ ? COLS : 0; }
int NcursesTerminal::Height() { return open_ ? LINES : 0; }

void NcursesTerminal::Take(int code, std::vector<InputItem>* burst) {
  if (code >= 0 && code < 256) {
    burst->push_back(InputItem::Byte(static_cast<uint8_t>(code)));
    return;
  }
  if (code == KEY_RESIZE) {
    burst->push_back(InputItem::Resize());
    return;
  }
  if (code == KEY_MOUSE) {
    MEVENT m;
    if (getmouse(&m) != OK) return;
    struct Mask {
      mmask_t mask;
      MouseReport::Kind kind;
      uint8_t button;
    };
    static const Mask kMasks[] = {
        {BUTTON1_PRESSED, MouseReport::kPress, kTermButtonLeft},
        {BUTTON1_RELEASED, MouseReport::kRelease, kTermButtonLeft},
        {BUTTON2_PRESSED, MouseReport::kPress, kTermButtonMiddle},
        {BUTTON2_RELEASED, MouseReport::kRelease, kTermButtonMiddle},
        {BUTTON3_PRESSED, MouseReport::kPress, kTermButtonRight},
        {BUTTON3_RELEASED, MouseReport::kRelease, kTermButtonRight},
        {BUTTON4_PRESSED, MouseReport::kWheelUp, 0},
        {BUTTON5_PRESSED, MouseReport::kWheelDown, 0},
    };
    bool any = false;
    for (const Mask& k : kMasks) {
      if (m.bstate & k.mask) {
        burst->push_back(InputItem::Mouse({k.kind, k.button, m.x, m.y}));
        any = true;
      }
    }
    if (!any && (m.bstate & REPORT_MOUSE_POSITION)) {
      burst->push_back(InputItem::Mouse({MouseReport::kMove, 0, m.x, m.y}));
    }
    return;
  }
  auto it = keys_.find(code);
  if (it != keys_.end()) burst->push_back(InputItem::Key(it->second.first, it->second.second));
}

PollResult NcursesTerminal::Poll(int timeout_ms, std::vector<InputItem>* burst) {
  EndConsoleShow();
  if (!open_) return PollResult::kEnded;
  if (g_resumed) {
    // Back from Ctrl-Z: everything is drawn again, and the size may have changed meanwhile.
    g_resumed = 0;
    Invalidate();
    burst->push_back(InputItem::Resize());
    return PollResult::kInput;
  }
  // Input ncurses holds already comes first; otherwise wait on the terminal itself, which also
  // tells a hang-up (the terminal closed without a signal) from a quiet moment. A signal ends
  // the wait: an ending signal is acted on by the program's idle work, a resize is read by
  // ncurses as a key, a resumption after Ctrl-Z draws everything again.
  wtimeout(stdscr, 0);
  int c = wgetch(stdscr);
  if (c == ERR) {
    if (PendingEndSignal() != 0) return PollResult::kTimeout;
    pollfd p{fileno(in_), POLLIN, 0};
    const int ready = poll(&p, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) {
      if (g_resumed) return Poll(0, burst);
    } else if (ready < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      return PollResult::kEnded;
    } else if (ready == 0) {
      return PollResult::kTimeout;
    }
    wtimeout(stdscr, 0);
    c = wgetch(stdscr);
    if (c == ERR) return PollResult::kTimeout;
  }
  Take(c, burst);
  // Everything that is there at once belongs to the same burst (ESC + key is Alt + key).
  wtimeout(stdscr, 0);
  while ((c = wgetch(stdscr)) != ERR) Take(c, burst);
  return burst->empty() ? PollResult::kTimeout : PollResult::kInput;
}

int NcursesTerminal::PairFor(int fg, int bg) {
  const int key = fg * 256 + bg;
  auto it = pairs_.find(key);
  if (it != pairs_.end()) return it->second;
  if (next_pair_ >= COLOR_PAIRS) return 0;
  const int pair = next_pair_++;
  init_extended_pair(pair, fg, bg);
  pairs_[key] = pair;
  return pair;
}

void NcursesTerminal::Present(const std::vector<ScreenCell>& cells, int width, int height,
                              const CursorState& cursor, AttributeMode mode) {
  EndConsoleShow();
  if (!open_ || suspended_) return;
  const bool full =
      invalid_ || width != shown_width_ || height != shown_height_ || shown_.size() != cells.size();
  invalid_ = false;
  const int rows = std::min(height, LINES);
  const int cols = std::min(width, COLS);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      const ScreenCell& cell = cells[i];
      if (!full && cell == shown_[i]) continue;
      const TermStyle st = StyleForAttribute(cell.attr, colors_, mode);
      attr_t a = A_NORMAL;
      if (st.bold) a |= A_BOLD;
      if (st.reverse) a |= A_REVERSE;
      if (st.underline) a |= A_UNDERLINE;
      int pair = st.color ? PairFor(st.fg, st.bg) : 0;
      wchar_t wc[2] = {static_cast<wchar_t>(Cp437ToCodePoint(cell.ch)), 0};
      if (wc[0] == 0) wc[0] = L' ';
      cchar_t cc;
      setcchar(&cc, wc, a, static_cast<short>(pair < 32767 ? pair : 0), &pair);
      mvadd_wch(y, x, &cc);
    }
  }
  shown_ = cells;
  shown_width_ = width;
  shown_height_ = height;
  const int want = cursor.visible ? (cursor.block ? 2 : 1) : 0;
  if (want != cursor_mode_) {
    curs_set(want);
    cursor_mode_ = want;
  }
  if (cursor.visible) move(cursor.y, cursor.x);
  refresh();
}

void NcursesTerminal::Invalidate() {
  invalid_ = true;
  if (open_ && !suspended_) clearok(curscr, TRUE);
}

void NcursesTerminal::Suspend() {
  // A suspension asked for while the console is shown keeps the terminal in line mode.
  showing_console_ = false;
  if (!open_ || suspended_) return;
  std::fputs(kMouseOff, out_);
  std::fflush(out_);
  def_prog_mode();
  curs_set(1);
  endwin();
  std::fflush(out_);
  suspended_ = true;
  // In line mode the console writes again, beginning with the lines it held.
  if (console_ != nullptr) console_->SetScreenHolder(nullptr);
}

void NcursesTerminal::Resume() {
  showing_console_ = false;
  if (!open_ || !suspended_) return;
  suspended_ = false;
  if (console_ != nullptr) console_->SetScreenHolder(&g_console_loan);
  reset_prog_mode();
  std::fputs(kMouseOn, out_);
  std::fflush(out_);
  cursor_mode_ = -1;
  Invalidate();
  refresh();
}

int64_t NcursesTerminal::NowMilliseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void NcursesTerminal::Beep() {
  if (open_ && !suspended_) beep();
}

void NcursesTerminal::ShowConsole() {
  if (!open_ || suspended_) return;
  Suspend();
  showing_console_ = true;
  show_until_ms_ = NowMilliseconds() + kConsoleShowMs;
}

void NcursesTerminal::EndConsoleShow() {
  if (!showing_console_) return;
  for (int64_t left; (left = show_until_ms_ - NowMilliseconds()) > 0;) {
    timespec pause{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
  }
  Resume();
}

}  // namespace platform
