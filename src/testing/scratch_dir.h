// A directory of its own for a test that works on the real host's files: made under $TMPDIR
// (or /tmp when it is unset or empty) and removed with everything in it at the end.
#ifndef FRISTWARTE_TESTING_SCRATCH_DIR_H_
#define FRISTWARTE_TESTING_SCRATCH_DIR_H_

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fwtest {

// The directory for scratch files: $TMPDIR, else /tmp.
inline std::string TempRoot() {
  const char* tmpdir = getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

// Makes a new directory "<root>/<prefix>XXXXXX"; empty when that fails.
inline std::string MakeScratchDir(const std::string& prefix) {
  std::string pattern = TempRoot() + "/" + prefix + "XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix) : path_(MakeScratchDir(prefix)) {}
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_SCRATCH_DIR_H_
