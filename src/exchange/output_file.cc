#include "exchange/output_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <vector>

#include "persistence/file_access.h"

namespace exchange {
namespace {

constexpr int kStandardOutput = 1;
constexpr char kStandardOutputName[] = "/dev/stdout";
// As the system's own limit on the links of one path.
constexpr int kMostLinks = 40;

// fill's bytes into the open handle; 0 or the first errno value of the writes.
int Fill(platform::FileSystem& files, int handle, const std::function<void(OutputFile&)>& fill) {
  OutputFile out(files, handle);
  fill(out);
  return out.Finish();
}

// The same into a device or a pipe, and for a pipe the wait until its reader took the bytes.
int FillAndDrain(platform::FileSystem& files, int handle,
                 const std::function<void(OutputFile&)>& fill) {
  const int error = Fill(files, handle, fill);
  return error != 0 ? error : files.Drain(handle);
}

// The name a chain of symbolic links at path leads to; path itself when it is no link (or
// cannot be read as one: the open says why). 0 or ELOOP.
int FollowLinks(platform::FileSystem& files, const std::string& path, std::string* target) {
  *target = path;
  for (int hops = 0;; ++hops) {
    std::string says;
    if (files.ReadLink(*target, &says) != 0) return 0;
    if (hops == kMostLinks) return ELOOP;
    *target = says.starts_with('/') ? says : platform::DirectoryOf(*target) + "/" + says;
  }
}

// Removes the temporary files that exports to path left when they were killed: the names
// path~TAG~neu whose TAG no running program has. Another program's export that is still
// writing keeps its file.
void RemoveLeftoverExports(platform::FileSystem& files, const std::string& path) {
  const std::string_view name = BaseName(path);
  const std::string before = std::string(name) + "~";
  const std::string_view after = persistence::kNewContentsSuffix;
  std::vector<std::string> names;
  if (name.empty() || files.ListDirectory(platform::DirectoryOf(path), &names) != 0) return;
  bool removed = false;
  for (const std::string& candidate : names) {
    if (candidate.size() <= before.size() + after.size() || !candidate.starts_with(before) ||
        !candidate.ends_with(after)) {
      continue;
    }
    const std::string tag =
        candidate.substr(before.size(), candidate.size() - before.size() - after.size());
    const bool tag_like = std::all_of(tag.begin(), tag.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
    if (!tag_like || files.TagInUse(tag)) continue;
    const std::string leftover = path.substr(0, path.size() - name.size()) + candidate;
    if (persistence::FileExists(files, leftover) && files.Remove(leftover) == 0) removed = true;
  }
  if (removed) files.SyncDirectoryOf(path);
}

}  // namespace

void OutputFile::Write(std::string_view bytes) {
  if (error_ != 0) return;
  pending_.append(bytes);
  if (pending_.size() >= kBlock) Pass();
}

void OutputFile::Pass() {
  if (error_ == 0 && !pending_.empty()) {
    size_t done = 0;
    error_ = files_->Write(handle_, pending_.data(), pending_.size(), &done);
    if (error_ == 0 && done < pending_.size()) error_ = EIO;
  }
  pending_.clear();
}

int OutputFile::Finish() {
  Pass();
  return error_;
}

int WriteExport(platform::FileSystem& files, const std::string& given,
                const std::function<void(OutputFile&)>& fill, const OwnFiles& own,
                std::string* own_file) {
  if (given == "-") {
    // Standard output may have been sent into one of the files (">> fristwarte.KDB"); the
    // system's name for it leads to the file it is.
    if (const std::string* what = own.Find(files, kStandardOutputName)) {
      if (own_file != nullptr) *own_file = *what;
      return kOwnFileTarget;
    }
    return FillAndDrain(files, kStandardOutput, fill);
  }
  // The file a link names is written, as cp does: replacing the link itself by a new file would
  // cut the link off from the file it was made for.
  std::string path;
  if (const int error = FollowLinks(files, given, &path); error != 0) return error;
  if (const std::string* what = own.Find(files, path)) {
    if (own_file != nullptr) *own_file = *what;
    return kOwnFileTarget;
  }
  platform::FileInfo info;
  // A link to nothing: as cp, do not write through it (the name it gives may be a mistake).
  if (path != given && files.Stat(path, &info) == ENOENT) return kDanglingLink;
  RemoveLeftoverExports(files, path);
  const int looked = files.Stat(path, &info);
  if (looked != 0 && looked != ENOENT) return looked;
  if (looked == 0 && info.kind != platform::FileKind::kRegular) {
    // A device or a pipe takes the bytes as they come: it can neither be flushed to a disk nor
    // be replaced by a file.
    int handle = -1;
    if (int error = files.Open(path, platform::OpenMode::kWriteAnyKind, &handle); error != 0) {
      return error;
    }
    const int error = FillAndDrain(files, handle, fill);
    const int closed = files.Close(handle);
    return error != 0 ? error : closed;
  }
  int write_error = 0;
  int replace_error = 0;
  persistence::ReplaceFile(
      files, path, path + "~" + files.UniqueTag() + std::string(persistence::kNewContentsSuffix),
      [&](int handle) {
        write_error = Fill(files, handle, fill);
        return write_error == 0;
      },
      [](persistence::ReplaceStep, int) {}, &replace_error);
  return write_error != 0 ? write_error : replace_error;
}

}  // namespace exchange
