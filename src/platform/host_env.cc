/*
 * Answers the environment queries with direct POSIX calls and turns their failures into false or a
 * small error number. The two path queries double their buffer until the result fits, and the
 * caller's string is written only on success.
 */
#include "platform/host_env.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {
bool RealHostEnv::GetEnv(std::string_view name, std::string* value) {
  const char* v = std::getenv(std::string(name).c_str());
  if (v == nullptr) return false;
  *value = v;
  return true;
}

bool RealHostEnv::CurrentDir(std::string* dir) {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
  *dir = buffer.data();
  return true;
}

int RealHostEnv::ChangeDir(const std::string& dir) {
  if (chdir(dir.c_str()) == 0) return 0;
  // A directory change knows only two outcomes worth telling apart.
  return (errno == EACCES || errno == EPERM) ? 5 : 3;
}

bool RealHostEnv::IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool RealHostEnv::ExecutablePath(std::string* path) {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return false;
    // readlink cuts a long path short without an error and adds no terminating zero. A result that
    // fills the buffer therefore counts as cut: 4096 bytes in a buffer of 4096 lead to another try
    // with 8192.
    if (static_cast<size_t>(n) < buffer.size()) {
      path->assign(buffer.data(), static_cast<size_t>(n));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform
