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
  platform::PrintResult Print(std::string_view utf8_job, std::string_view utf8_title) override {
    jobs_.emplace_back(utf8_job);
    titles_.emplace_back(utf8_title);
    if (during_print_) during_print_();
    if (refusals_.empty()) return {};
    platform::PrintResult result = refusals_.front();
    refusals_.pop_front();
    return result;
  }

  // The next job is refused with this line (CP437), and as lp is when no scheduler answers with
  // service_down; called again, the one after it too.
  void RefuseNext(std::string error, bool service_down = false) {
    refusals_.push_back(platform::PrintResult{false, std::move(error), service_down});
  }
  // Called while a job is being handed over (to look at the screen meanwhile).
  void set_during_print(std::function<void()> f) { during_print_ = std::move(f); }
  // Every job given, refused ones included, in order, and the titles they were given.
  const std::vector<std::string>& jobs() const { return jobs_; }
  const std::vector<std::string>& titles() const { return titles_; }

 private:
  std::vector<std::string> jobs_;
  std::vector<std::string> titles_;
  std::deque<platform::PrintResult> refusals_;
  std::function<void()> during_print_;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_PRINT_SPOOLER_H_
