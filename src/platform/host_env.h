// The host's process environment as the helpers see it: environment variables, the current
// directory, changing directory, and the checks needed to find the program's own file. Only this
// file reaches them, so tests give the program a fake host instead.
#ifndef FRISTWARTE_PLATFORM_HOST_ENV_H_
#define FRISTWARTE_PLATFORM_HOST_ENV_H_

#include <string>
#include <string_view>

namespace platform {

class HostEnv {
 public:
  virtual ~HostEnv() = default;
  // The value of an environment variable; false (and *value untouched) when it is not set.
  virtual bool GetEnv(std::string_view name, std::string* value) = 0;
  // The absolute path of the current directory; false when the host cannot tell it (the
  // directory was removed, for example).
  virtual bool CurrentDir(std::string* dir) = 0;
  // Changes the current directory. Returns 0, or the error number of the failed change as the
  // program reports it: 3 (path not found) or 5 (access denied).
  virtual int ChangeDir(const std::string& dir) = 0;
  // True when the path names a regular file that this process may execute.
  virtual bool IsExecutableFile(const std::string& path) = 0;
  // The file the running program was loaded from, as the kernel reports it (links resolved);
  // only for a start without any program name. False when the host cannot tell.
  virtual bool ExecutablePath(std::string* path) = 0;
};

// The real process environment (getenv, getcwd, chdir, access, /proc/self/exe).
class RealHostEnv : public HostEnv {
 public:
  bool GetEnv(std::string_view name, std::string* value) override;
  bool CurrentDir(std::string* dir) override;
  int ChangeDir(const std::string& dir) override;
  bool IsExecutableFile(const std::string& path) override;
  bool ExecutablePath(std::string* path) override;
};

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_HOST_ENV_H_
