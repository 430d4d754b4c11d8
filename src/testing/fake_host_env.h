// A process environment made up by the test: variables, a current directory, the directories
// that can be entered and the files that can be executed.
#ifndef FRISTWARTE_TESTING_FAKE_HOST_ENV_H_
#define FRISTWARTE_TESTING_FAKE_HOST_ENV_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/host_env.h"

namespace fwtest {

class FakeHostEnv : public platform::HostEnv {
 public:
  FakeHostEnv() = default;
  FakeHostEnv(const FakeHostEnv&) = delete;
  FakeHostEnv& operator=(const FakeHostEnv&) = delete;

  bool GetEnv(std::string_view name, std::string* value) override {
    const auto it = vars_.find(std::string(name));
    if (it == vars_.end()) return false;
    *value = it->second;
    return true;
  }
  bool CurrentDir(std::string* dir) override {
    if (cwd_.empty()) return false;
    *dir = cwd_;
    return true;
  }
  int ChangeDir(const std::string& dir) override {
    changes_.push_back(dir);
    if (refused_.count(dir)) return 5;
    if (!dirs_.count(dir)) return 3;
    cwd_ = dir;
    return 0;
  }
  bool IsExecutableFile(const std::string& path) override { return executables_.count(path) > 0; }
  bool ExecutablePath(std::string* path) override {
    if (exe_.empty()) return false;
    *path = exe_;
    return true;
  }

  void SetVar(const std::string& name, const std::string& value) { vars_[name] = value; }
  // An empty directory means the host cannot tell the current directory.
  void SetCurrentDir(const std::string& dir) {
    cwd_ = dir;
    if (!dir.empty()) dirs_.insert(dir);
  }
  // A directory that can be entered (by exactly this spelling).
  void AddDir(const std::string& dir) { dirs_.insert(dir); }
  // A directory whose entry is refused with "access denied", even when it exists.
  void RefuseDir(const std::string& dir) { refused_.insert(dir); }
  void AddExecutable(const std::string& path) { executables_.insert(path); }
  void SetExecutablePath(const std::string& path) { exe_ = path; }

  const std::string& current_dir() const { return cwd_; }
  // Every directory change asked for, in order.
  const std::vector<std::string>& changes() const { return changes_; }

 private:
  std::map<std::string, std::string> vars_;
  std::string cwd_;
  std::string exe_;
  std::set<std::string> dirs_;
  std::set<std::string> refused_;
  std::set<std::string> executables_;
  std::vector<std::string> changes_;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FAKE_HOST_ENV_H_
