// A database lock that locks nothing on disk: it records the lock files asked for and can answer
// that another program holds one.
#ifndef FRISTWARTE_TESTING_FAKE_DATABASE_LOCKER_H_
#define FRISTWARTE_TESTING_FAKE_DATABASE_LOCKER_H_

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
    if (busy_.count(path)) {
      *error = 11;  // EWOULDBLOCK
      return platform::LockResult::kBusy;
    }
    held_ = path;
    return platform::LockResult::kLocked;
  }
  void Release() override { held_.clear(); }

  // Another program holds the lock on path.
  void SetBusy(const std::string& path) { busy_.insert(path); }
  // The lock file held now; empty when none.
  const std::string& held() const { return held_; }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  std::set<std::string> busy_;
  std::string held_;
  std::vector<std::string> requests_;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_DATABASE_LOCKER_H_
