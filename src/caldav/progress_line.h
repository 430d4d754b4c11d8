// The progress of a long sync on a terminal: once a sync has run for more than a second, one line
// on standard error counts the requests done, rewritten in place and cleared at the end. Without
// a terminal on standard error (cron, a pipe) it writes nothing.
#ifndef FRISTWARTE_CALDAV_PROGRESS_LINE_H_
#define FRISTWARTE_CALDAV_PROGRESS_LINE_H_

#include <chrono>
#include <cstdint>

namespace caldav {

class ProgressLine {
 public:
  ProgressLine();
  ~ProgressLine();  // clears the line
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Show(int32_t done, int32_t planned);
  // Takes the line away, so that a message or the summary starts on a clean line; the next Show
  // writes it again.
  void Clear();

 private:
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace caldav

#endif  // FRISTWARTE_CALDAV_PROGRESS_LINE_H_
