#include "caldav/progress_line.h"

#include <unistd.h>

#include <string>

namespace caldav {
namespace {

void WriteAll(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

ProgressLine::ProgressLine()
    : terminal_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Clear() {
  if (shown_) WriteAll("\r\x1b[K");
  shown_ = false;
}

void ProgressLine::Show(int32_t done, int32_t planned) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < std::chrono::seconds(1)) return;
  // A few times a second is enough for the eye and costs the sync nothing.
  if (shown_ && now - last_ < std::chrono::milliseconds(200) && done != planned) return;
  last_ = now;
  shown_ = true;
  // UTF-8 straight away: this line goes to the terminal only.
  WriteAll("\rKalenderabgleich: " + std::to_string(done) + " von " + std::to_string(planned) +
           " Änderungen übertragen\x1b[K");
}

}  // namespace caldav
