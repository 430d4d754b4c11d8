// One keystroke in a full dialog on a 200x60 screen, from the event to the last byte written:
// the event is handled, every view drawn into the screen image, and the changed cells sent. Once
// through the ncursesw backend on a pseudo-terminal (whose output a thread reads away), once
// through the in-memory stand-in terminal (the layer's own work alone).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/ncurses_terminal.h"
#include "testing/fake_terminal.h"
#include "tui/program.h"

namespace {

using namespace tui;

// A text entry of a dialog: draws its text and takes typed characters.
class Entry : public View {
 public:
  explicit Entry(const Rect& r) : View(r) { options_ |= kOfSelectable; }
  void Draw(Canvas& c) override {
    const uint8_t a = GetColor(GetState(kSfFocused) ? 2 : 1);
    c.Fill(GetExtent(), ' ', a);
    c.Text(1, 0, text_, a, size_.x - 2);
  }
  Palette GetPalette() const override {
    static constexpr char kPalette[] = {kDlgInputNormal, kDlgInputSelected};
    return Palette(kPalette, 2);
  }
  void HandleEvent(Event& e) override {
    View::HandleEvent(e);
    if (e.what == kEvKeyDown && e.key.char_code() >= 0x20) {
      text_.push_back(static_cast<char>(e.key.char_code()));
      if (static_cast<int>(text_.size()) > size_.x - 3) text_.clear();
      ClearEvent(e);
      DrawView();
    }
  }

 private:
  std::string text_;
};

class Label : public View {
 public:
  Label(const Rect& r, std::string text) : View(r), text_(std::move(text)) {}
  void Draw(Canvas& c) override {
    c.Fill(GetExtent(), ' ', GetColor(1));
    c.HotText(0, 0, text_, GetColor(1), GetColor(2));
  }
  Palette GetPalette() const override {
    static constexpr char kPalette[] = {kDlgLabelNormal, kDlgLabelShortcut};
    return Palette(kPalette, 2);
  }

 private:
  std::string text_;
};

// A dialog filling most of the screen: 2 columns of 25 labelled entries.
Dialog* BuildDialog(Program* app) {
  auto d = std::make_unique<Dialog>(Rect(0, 0, 190, 56), "Alle Felder");
  d->set_options(d->options() | kOfCentered);
  for (int col = 0; col < 2; ++col) {
    for (int row = 0; row < 25; ++row) {
      const int x = 2 + col * 94;
      const int y = 2 + row * 2;
      d->Insert(std::make_unique<Label>(Rect(x, y, x + 20, y + 1),
                                        "~F~eld " + std::to_string(col * 25 + row + 1)));
      d->Insert(std::make_unique<Entry>(Rect(x + 22, y, x + 90, y + 1)));
    }
  }
  Dialog* raw = app->desktop()->Insert(std::move(d));
  raw->Focus();
  return raw;
}

void Keystrokes(benchmark::State& state, platform::Terminal* terminal) {
  Program app(terminal);
  app.Initialize();
  Dialog* dialog = BuildDialog(&app);
  app.UpdateScreen();
  for (auto _ : state) {
    Event e = Event::Key('x');
    dialog->HandleEvent(e);
    app.UpdateScreen();
  }
}

void BM_KeystrokeInMemory(benchmark::State& state) {
  fwtest::FakeTerminal terminal(200, 60);
  Keystrokes(state, &terminal);
}
BENCHMARK(BM_KeystrokeInMemory)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeThroughNcurses(benchmark::State& state) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  grantpt(master);
  unlockpt(master);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  winsize ws{};
  ws.ws_row = 60;
  ws.ws_col = 200;
  ioctl(slave, TIOCSWINSZ, &ws);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    char buf[65536];
    while (!done) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        if (read(master, buf, sizeof buf) <= 0) usleep(1000);
      }
    }
  });
  setenv("TERM", "xterm-256color", 1);
  FILE* in = fdopen(dup(slave), "r");
  FILE* out = fdopen(dup(slave), "w");
  std::string error;
  auto terminal = platform::NcursesTerminal::Open(in, out, &error);
  if (terminal == nullptr) {
    state.SkipWithError(error.c_str());
  } else {
    Keystrokes(state, terminal.get());
    terminal->Close();
  }
  done = true;
  reader.join();
  fclose(in);
  fclose(out);
  close(slave);
  close(master);
}
BENCHMARK(BM_KeystrokeThroughNcurses)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
