/*
 * Decides whether a path is one of a registered set of files and, if so, returns its description.
 * Add and AddFamily just store entries; the disk is looked at in Find, so files may be registered
 * before they exist. Find tries single files first, then families, and the first match in order of
 * registration wins.
 */
#include "exchange/own_files.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <utility>

namespace exchange {
namespace {

// Looks at paths and directories, each once: the directories of many of the files are the
// same.
class Looks {
 public:
  explicit Looks(platform::FileSystem& fs) : fs_(&fs) {}

  // A failed Stat is remembered as an empty result, so a missing path is not asked for again. The
  // memory lasts for one Find.
  std::optional<platform::FileInfo> At(const std::string& path) {
    auto it = seen_.find(path);
    if (it == seen_.end()) {
      platform::FileInfo info;
      std::optional<platform::FileInfo> found;
      if (fs_->Stat(path, &info) == 0) found = info;
      it = seen_.emplace(path, found).first;
    }
    return it->second;
  }

  // The names in a directory; none when it cannot be read.
  const std::vector<std::string>& Names(const std::string& dir) {
    auto it = listed_.find(dir);
    if (it == listed_.end()) {
      std::vector<std::string> names;
      if (fs_->ListDirectory(dir, &names) != 0) names.clear();
      it = listed_.emplace(dir, std::move(names)).first;
    }
    return it->second;
  }

 private:
  platform::FileSystem* fs_;
  std::map<std::string, std::optional<platform::FileInfo>> seen_;
  std::map<std::string, std::vector<std::string>> listed_;
};

// Two missing files are not the same: otherwise a new export would match any registered file that
// is absent.
bool Same(const std::optional<platform::FileInfo>& a, const std::optional<platform::FileInfo>& b) {
  return a && b && platform::SameFile(*a, *b);
}

bool InFamily(std::string_view name, std::string_view before, std::string_view after,
              bool tag_only) {
  // Keeps before and after from sharing characters: "fristwarte.INI~neu" (18) begins with
  // "fristwarte.INI~" (15) and ends with "~neu" (4), yet is no member. It also keeps the length of
  // the middle below from wrapping around.
  if (name.size() <= before.size() + after.size()) return false;
  if (!name.starts_with(before) || !name.ends_with(after)) return false;
  if (!tag_only) return true;
  const std::string_view middle =
      name.substr(before.size(), name.size() - before.size() - after.size());
  return std::all_of(middle.begin(), middle.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

void OwnFiles::Add(std::string path, std::string what) {
  files_.push_back(File{std::move(path), std::move(what)});
}

void OwnFiles::AddFamily(std::string dir, std::string before, std::string after, bool tag_only,
                         std::string what) {
  families_.push_back(
      Family{std::move(dir), std::move(before), std::move(after), tag_only, std::move(what)});
}

// The result points into this object's entries, so a later Add or AddFamily may invalidate it.
const std::string* OwnFiles::Find(platform::FileSystem& fs, const std::string& path) const {
  Looks looks(fs);
  const std::optional<platform::FileInfo> target = looks.At(path);
  // Directories are compared as files too, so "/fw/sub/../KUNDEN.$DB" matches the entry
  // "/fw/KUNDEN.$DB" even while neither can be found.
  const std::optional<platform::FileInfo> target_dir = looks.At(platform::DirectoryOf(path));
  const std::string_view name = BaseName(path);
  for (const File& file : files_) {
    if (Same(target, looks.At(file.path))) return &file.what;
    // A file that is not there now may be made later under that name.
    if (!name.empty() && BaseName(file.path) == name &&
        Same(target_dir, looks.At(platform::DirectoryOf(file.path)))) {
      return &file.what;
    }
  }
  for (const Family& family : families_) {
    if (InFamily(name, family.before, family.after, family.tag_only) &&
        Same(target_dir, looks.At(family.dir))) {
      return &family.what;
    }
    // A member of the family under another name (a hard link elsewhere).
    if (!target) continue;
    for (const std::string& member : looks.Names(family.dir)) {
      // The name is tested first, which spares a Stat for unrelated files in the directory.
      if (InFamily(member, family.before, family.after, family.tag_only) &&
          Same(target, looks.At(family.dir + "/" + member))) {
        return &family.what;
      }
    }
  }
  return nullptr;
}

// The view points into the argument's characters. A path ending in "/" gives an empty name, which
// Find matches with no entry by name.
std::string_view BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace exchange
