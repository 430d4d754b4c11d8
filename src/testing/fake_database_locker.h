// A database lock that locks nothing on disk: it records the lock files taken and given up, in
// order, and can answer that another program holds one.
#ifndef FRISTWARTE_TESTING_FAKE_DATABASE_LOCKER_H_
#define FRISTWARTE_TESTING_FAKE_DATABASE_LOCKER_H_

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_lock.h"

namespace fwtest {

class FakeDatabaseLocker : public platform::DatabaseLocker {
 public:
  FakeDatabaseLocker() = default;
  FakeDatabaseLocker(const FakeDatabaseLocker&) = delete;
  FakeDatabaseLocker& operator=(const FakeDatabaseLocker&) = delete;

  platform::LockResult Acquire(const std::string& path, int* error) override {
    requests_.push_back(path);
    *error = 0;
    if (held_.count(path)) return platform::LockResult::kLocked;
    if (busy_.count(path)) {
      *error = 11;  // EWOULDBLOCK
      return platform::LockResult::kBusy;
    }
    if (failing_.count(path)) {
      *error = 13;  // EACCES
      return platform::LockResult::kFailed;
    }
    held_.insert(path);
    Record("+" + path);
    return platform::LockResult::kLocked;
  }
  void Release(const std::string& path) override {
    if (held_.erase(path) != 0) Record("-" + path);
  }

  // Another program holds the lock on path.
  void SetBusy(const std::string& path) { busy_.insert(path); }
  // The lock file on path cannot be made (access denied).
  void SetFailing(const std::string& path) { failing_.insert(path); }
  // The lock files held now, in name order.
  std::vector<std::string> held() const { return {held_.begin(), held_.end()}; }
  // Every Acquire, in order, also those that found the lock held already.
  const std::vector<std::string>& requests() const { return requests_; }
  // The locks taken ("+path") and given up ("-path"), in order.
  const std::vector<std::string>& events() const { return events_; }
  // Called with each event as it happens, to look at the program at that moment.
  std::function<void(const std::string& event)> observer;

 private:
  void Record(const std::string& event) {
    events_.push_back(event);
    if (observer) observer(event);
  }

  std::set<std::string> busy_;
  std::set<std::string> failing_;
  std::set<std::string> held_;
  std::vector<std::string> requests_;
  std::vector<std::string> events_;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_DATABASE_LOCKER_H_
