#include "divers/program_files.h"

#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "platform/host_env.h"
#include "platform/process.h"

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

void FindTempDir(platform::HostEnv& env, platform::Console& console, platform::ProgramEnd& end,
                 ProgramFiles* files) {
  std::string start;
  env.CurrentDir(&start);
  std::string temp;
  env.GetEnv("TEMP", &temp);
  // Only a successful change into TEMP needs the way back.
  if (temp.empty() || env.ChangeDir(temp) != 0) {
    temp = files->program_dir;
  } else if (const int error = env.ChangeDir(start); error != 0) {
    platform::RuntimeErrorStop(end, console, error, "ChDir", HostToText(start).view());
  }
  files->start_dir = WithSlash(start);
  files->temp_dir = WithSlash(temp);
}

std::string ProgramFiles::BuildFileName(std::string_view name, std::string_view extension) const {
  const bool temporary = !extension.empty() && extension[0] == '$';
  const std::string ext = TextToHost(extension);
  if (!name.empty()) {
    return (temporary ? temp_dir : program_dir) + TextToHost(name) + "." + ext;
  }
  std::string base = (temporary ? temp_dir : program_dir) + program_name;
  const size_t last_part = base.rfind('/') + 1;  // 0 when there is no "/"
  const size_t dot = base.rfind('.');
  // A leading dot makes a hidden name, not an extension.
  if (dot != std::string::npos && dot > last_part) base.erase(dot);
  return base + "." + ext;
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
