// A print spooler made up by the test: keeps every job it is given and refuses as many of them
// as the test asks, each with the error line given.
#ifndef FRISTWARTE_TESTING_FAKE_PRINT_SPOOLER_H_
#define FRISTWARTE_TESTING_FAKE_PRINT_SPOOLER_H_

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print_spooler.h"

namespace fwtest {

class FakePrintSpooler : public platform::PrintSpooler {
 public:
  platform::PrintResult Print(std::string_view utf8_job) override {
    jobs_.emplace_back(utf8_job);
    if (during_print_) during_print_();
    if (refusals_.empty()) return {};
    platform::PrintResult result{false, refusals_.front()};
    refusals_.pop_front();
    return result;
  }

  // The next job is refused with this line (CP437); called again, the one after it too.
  void RefuseNext(std::string error) { refusals_.push_back(std::move(error)); }
  // Called while a job is being handed over (to look at the screen meanwhile).
  void set_during_print(std::function<void()> f) { during_print_ = std::move(f); }
  // Every job given, refused ones included, in order.
  const std::vector<std::string>& jobs() const { return jobs_; }

 private:
  std::vector<std::string> jobs_;
  std::deque<std::string> refusals_;
  std::function<void()> during_print_;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_PRINT_SPOOLER_H_
