#include "divers/program_files.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/host_env.h"
#include "platform/io_error.h"

// The build says where it installs the help file, relative to the program's directory.
#ifndef FW_HELP_DIR_FROM_BIN
#error "FW_HELP_DIR_FROM_BIN is not defined"
#endif

namespace divers {
namespace {

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

// The directory with "." and ".." resolved by its text and repeated "/" dropped; ".." at the
// root stays at the root. REQUIRES: dir is absolute.
std::string ResolveDots(const std::string& dir) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= dir.size()) {
    size_t end = dir.find('/', pos);
    if (end == std::string::npos) end = dir.size();
    const std::string part = dir.substr(pos, end - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  std::string out = "/";
  for (const std::string& part : parts) out += part + "/";
  return out;
}

// The absolute form of a path taken against the directory `base` (which ends in "/").
std::string Absolute(const std::string& path, const std::string& base) {
  return !path.empty() && path[0] == '/' ? path : base + path;
}

// Looks a program name up in PATH as a shell does: the first entry holding an executable file of
// that name; an empty entry stands for the current directory.
std::optional<std::string> FindInPath(platform::HostEnv& env, const std::string& name,
                                      const std::string& current) {
  std::string path;
  if (!env.GetEnv("PATH", &path)) return std::nullopt;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find(':', pos);
    if (end == std::string::npos) end = path.size();
    const std::string entry = path.substr(pos, end - pos);
    const std::string candidate = WithSlash(Absolute(entry, current)) + name;
    if (env.IsExecutableFile(candidate)) return candidate;
    pos = end + 1;
  }
  return std::nullopt;
}

// The path with its extension replaced by `extension`, or with "." and `extension` appended
// when its file name has none (a leading dot makes a hidden name, not an extension).
std::string WithExtension(std::string path, std::string_view extension) {
  const size_t last_part = path.rfind('/') + 1;  // 0 when there is no "/"
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos && dot > last_part) path.erase(dot);
  return path + "." + std::string(extension);
}

// The absolute directory named by an environment variable, ending in "/"; nothing when it is
// unset, empty or relative.
std::optional<std::string> AbsoluteDirFromEnv(platform::HostEnv& env, std::string_view name) {
  std::string value;
  if (!env.GetEnv(name, &value) || value.empty() || value[0] != '/') return std::nullopt;
  return WithSlash(value);
}

// Creates the directories of an absolute path that are missing, from the root down. Returns 0,
// or the error of the first creation that failed (ENOTDIR when a file stands in the way).
int MakeMissingDirectories(platform::FileSystem& fs, const std::string& dir) {
  for (size_t slash = dir.find('/', 1); slash != std::string::npos;
       slash = dir.find('/', slash + 1)) {
    const std::string level = dir.substr(0, slash);
    platform::FileInfo info;
    const int seen = fs.Stat(level, &info);
    if (seen == 0 && info.kind != platform::FileKind::kDirectory) return ENOTDIR;
    if (seen == 0) continue;
    // Another start may just have made it.
    if (const int made = fs.MakeDirectory(level); made != 0 && made != EEXIST) return made;
  }
  return 0;
}

// Whether something stands under the name: a file, or anything else that the start then
// refuses by name.
bool Taken(platform::FileSystem& fs, const std::string& path) {
  platform::FileInfo info;
  return fs.Stat(path, &info) == 0;
}

// Whether the data directory files names (still the program's directory) holds the settings
// file or a file of one of the databases.
bool HoldsProgramData(platform::FileSystem& fs, const ProgramFiles& files,
                      const std::vector<std::string>& database_names) {
  if (Taken(fs, files.BuildFileName("", "INI"))) return true;
  for (const std::string& name : database_names) {
    if (name.empty()) continue;
    for (std::string_view extension : kDatabaseExtensions) {
      if (Taken(fs, files.BuildFileName(name, extension))) return true;
    }
  }
  return false;
}

bool IsRegularFile(platform::FileSystem& fs, const std::string& path) {
  platform::FileInfo info;
  return fs.Stat(path, &info) == 0 && info.kind == platform::FileKind::kRegular;
}

// Appends the CP437 form of a host text: UTF-8 sequence by sequence, one "_" for each character
// the code page lacks and for each byte that is no part of a valid sequence.
void AppendAsText(std::string_view host, std::string* out) {
  size_t pos = 0;
  while (pos < host.size()) {
    const auto lead = static_cast<uint8_t>(host[pos]);
    size_t length = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    for (size_t i = 1; i < length; ++i) {
      if (pos + i >= host.size() || (static_cast<uint8_t>(host[pos + i]) & 0xC0) != 0x80) {
        length = 0;
      }
    }
    if (length == 0) {
      out->push_back('_');
      ++pos;
      continue;
    }
    const std::optional<std::string> cp437 = platform::Utf8ToCp437(host.substr(pos, length));
    out->append(cp437 ? *cp437 : "_");
    pos += length;
  }
}

}  // namespace

void FindProgramPaths(platform::HostEnv& env, std::string_view invocation, ProgramFiles* files) {
  std::string current;
  env.CurrentDir(&current);
  current = WithSlash(current);

  std::string program(invocation);
  if (program.empty()) env.ExecutablePath(&program);
  if (!program.empty() && program.find('/') == std::string::npos) {
    program = FindInPath(env, program, current).value_or(program);
  }

  const size_t slash = program.rfind('/');
  std::string dir = current;
  if (slash != std::string::npos) dir = Absolute(program.substr(0, slash + 1), current);
  files->program_dir = ResolveDots(dir);
  files->program_name = slash == std::string::npos ? program : program.substr(slash + 1);
}

DirFailure FindDataDir(platform::FileSystem& fs, platform::HostEnv& env,
                       const std::vector<std::string>& database_names, ProgramFiles* files) {
  files->data_dir = files->program_dir;
  if (fs.CheckWritable(files->program_dir) == 0) return {};
  if (HoldsProgramData(fs, *files, database_names)) return {};
  std::optional<std::string> home = AbsoluteDirFromEnv(env, "XDG_DATA_HOME");
  if (!home) {
    home = AbsoluteDirFromEnv(env, "HOME");
    if (!home) return {};
    *home += ".local/share/";
  }
  const std::string dir = ResolveDots(*home + std::string(kDataFolder));
  if (const int error = MakeMissingDirectories(fs, dir); error != 0) {
    return {platform::IoErrorCode(error), "MkDir", HostToText(dir).str(), error};
  }
  files->data_dir = dir;
  return {};
}

std::string_view InstalledHelpDir() { return FW_HELP_DIR_FROM_BIN "/"; }

std::string FindHelpFile(platform::FileSystem& fs, platform::HostEnv& env,
                         const ProgramFiles& files) {
  std::vector<std::string> names;
  const auto add_places = [&names](const std::string& dir, const std::string& program) {
    names.push_back(WithExtension(dir + program, "HLP"));
    names.push_back(
        WithExtension(ResolveDots(dir + std::string(InstalledHelpDir())) + program, "HLP"));
  };
  add_places(files.program_dir, files.program_name);
  std::string loaded;
  if (env.ExecutablePath(&loaded) && loaded.find('/') != std::string::npos) {
    const size_t slash = loaded.rfind('/');
    add_places(loaded.substr(0, slash + 1), loaded.substr(slash + 1));
  }
  for (const std::string& name : names) {
    if (IsRegularFile(fs, name)) return name;
  }
  return names.front();
}

DirFailure FindTempDir(platform::HostEnv& env, ProgramFiles* files) {
  std::string start;
  env.CurrentDir(&start);
  std::string temp;
  env.GetEnv("TEMP", &temp);
  // Only a successful change into TEMP needs the way back.
  if (temp.empty() || env.ChangeDir(temp) != 0) {
    temp = files->data_dir;
  } else if (const int error = env.ChangeDir(start); error != 0) {
    return {error, "ChDir", HostToText(start).str(), 0};
  }
  files->start_dir = WithSlash(start);
  files->temp_dir = WithSlash(temp);
  return {};
}

std::string ProgramFiles::BuildFileName(std::string_view name, std::string_view extension) const {
  const bool temporary = !extension.empty() && extension[0] == '$';
  const std::string ext = TextToHost(extension);
  const std::string& dir = temporary ? temp_dir : data_dir;
  if (!name.empty()) return dir + TextToHost(name) + "." + ext;
  return WithExtension(dir + program_name, ext);
}

Text HostToText(std::string_view host) {
  std::string out;
  AppendAsText(host, &out);
  return Text(out);
}

std::string TextToHost(std::string_view cp437) {
  return platform::Cp437ToUtf8(cp437, platform::ControlBytes::kAsSymbols);
}

}  // namespace divers
