/*
 * Keeps files in memory as names pointing to shared nodes, in two states: what the program sees
 * now and what would outlive a power cut. Writes change a node's current bytes and renames change
 * the current names; Sync copies a node's bytes to the lasting state, and SyncDirectoryOf does the
 * same for the names of one directory. PowerCut throws the current state away and goes back to the
 * lasting one. Most file operations first pass through Count, which numbers and logs them and
 * tells whether the fault planned with FailAt strikes. Open files are handles that share the node,
 * so a file removed or renamed stays usable through them.
 */
#include "testing/mem_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/end_signals.h"

namespace fwtest {
namespace {

// A directory's name without its closing "/" (the root stays "/").
std::string WithoutClosingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// Inode numbers of files: one per node, never used twice.
uint64_t g_next_inode = 1;
// Directory numbers start at 2^32, far above the file numbers that count up from 1, so the two do
// not meet.
constexpr uint64_t kDirectoryInodes = uint64_t{1} << 32;
constexpr uint64_t kDevice = 1;
// Bounds the steps in Followed, so that links pointing at each other end the search instead of
// looping.
constexpr int kMostLinks = 40;

// An absolute path with "." and ".." taken by its text (as a link in the way would not be).
std::string WithoutDots(const std::string& path) {
  // A relative path comes back unchanged, dots included.
  if (!path.starts_with("/")) return path;
  std::vector<std::string> parts;
  // "/a/./b/../c/" is read as a, ., b, .., c and an empty last part; a and c remain, and the
  // result is "/a/c/".
  size_t at = 1;
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(at, end - at);
    if (part == "..") {
      // At the root ".." has nothing to take away, so "/../x" becomes "/x".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  // A closing "/" is kept because callers may look up either spelling; a path with no parts left
  // becomes the root.
  if (out.empty() || path.ends_with("/")) out += "/";
  return out;
}

}  // namespace

// The number belongs to the node, not the name, so it stays the same across Rename and is shared
// by names made with Link.
MemFileSystem::Node::Node() : inode(g_next_inode++) {}

void MemFileSystem::SetSymlink(const std::string& path, const std::string& target) {
  symlinks_[path] = target;
}

// Looks up the whole path as a link, again and again, until it is none. A link standing for a
// directory in the middle of the path is not followed. After kMostLinks steps the name reached so
// far is returned without an error.
std::string MemFileSystem::Followed(const std::string& path) const {
  std::string name = path.find("/.") == std::string::npos ? path : WithoutDots(path);
  for (int hops = 0; hops < kMostLinks; ++hops) {
    auto it = symlinks_.find(name);
    if (it == symlinks_.end()) break;
    // A relative target counts from the directory of the link: "/a/l" pointing to "../b/f" gives
    // "/a/../b/f" and so "/b/f".
    name = WithoutDots(
        it->second.starts_with("/") ? it->second : platform::DirectoryOf(name) + "/" + it->second);
  }
  return name;
}

// Puts the file in place as if long since flushed: bytes and name both outlive PowerCut. It is a
// new node, so handles and other names of an earlier file at this path keep the old one. Not
// counted as an operation.
void MemFileSystem::SetFile(const std::string& path, const std::string& bytes, uint32_t mode) {
  auto node = std::make_shared<Node>();
  node->data = bytes;
  node->flushed = bytes;
  node->mode = mode;
  names_[path] = node;
  flushed_names_[path] = node;
}

std::optional<std::string> MemFileSystem::File(const std::string& path) const {
  auto it = names_.find(path);
  if (it == names_.end()) return std::nullopt;
  return it->second->data;
}

// A missing file also answers 0, the same as a file without permissions.
uint32_t MemFileSystem::Mode(const std::string& path) const {
  auto it = names_.find(path);
  return it == names_.end() ? 0 : it->second->mode;
}

std::vector<std::string> MemFileSystem::FileNames() const {
  std::vector<std::string> names;
  for (const auto& [name, node] : names_) names.push_back(name);
  return names;
}

// n is the absolute number of an operation since the start, not a distance from now: after 7
// operations, 9 strikes the second one to come. Zero or less plans no fault.
void MemFileSystem::FailAt(int64_t n, int error, FaultKind kind, FaultDuration duration) {
  fault_at_ = n;
  fault_error_ = error;
  fault_kind_ = kind;
  fault_duration_ = duration;
}

// n counts from 1, as in FailAt. Transfers are the operations in which a kShort fault moves half
// the bytes; elsewhere it is reported as EIO.
bool MemFileSystem::IsTransfer(int64_t n) const {
  return n >= 1 && n <= static_cast<int64_t>(transfer_.size()) && transfer_[n - 1];
}

// Must be called once per operation, before its work, so that numbers stay the same from run to
// run. Operations that then fail are counted and logged too.
std::optional<FaultKind> MemFileSystem::Count(const char* what, const std::string& path) {
  ++operations_;
  log_.push_back(std::string(what) + " " + path);
  transfer_.resize(operations_);
  transfer_[operations_ - 1] = std::strcmp(what, "Read") == 0 || std::strcmp(what, "Write") == 0;
  if (fault_at_ <= 0) return std::nullopt;
  // With the fault at 3, operation 3 alone is struck, or 3, 4, 5 and so on with kFromThenOn.
  if (operations_ == fault_at_ ||
      (fault_duration_ == FaultDuration::kFromThenOn && operations_ > fault_at_)) {
    return fault_kind_;
  }
  return std::nullopt;
}

// Open handles, and the locks they carry, are gone. Links, directories, the log and the operation
// count stay, and the planned fault is cleared so that the recovery after it runs undisturbed.
void MemFileSystem::PowerCut() {
  handles_.clear();
  names_ = flushed_names_;
  for (auto& [name, node] : names_) node->data = node->flushed;
  fault_at_ = 0;
}

int MemFileSystem::Open(const std::string& given, platform::OpenMode mode, int* handle) {
  // Opening moves no bytes, so a short transfer has no meaning here and becomes EIO.
  if (auto fault = Count("Open", given)) return fault == FaultKind::kShort ? EIO : fault_error_;
  const std::string path = Followed(given);
  if (directories_.count(path)) return EISDIR;
  auto it = names_.find(path);
  std::shared_ptr<Node> node;
  switch (mode) {
    case platform::OpenMode::kReadWrite:
    case platform::OpenMode::kReadOnly:
    case platform::OpenMode::kReadAnyKind:
      if (it == names_.end()) return ENOENT;
      node = it->second;
      // As for a user other than root, a file without the owner's write permission cannot be
      // opened for writing.
      if (mode == platform::OpenMode::kReadWrite && (node->mode & 0200) == 0) return EACCES;
      break;
    case platform::OpenMode::kCreateNew:
      if (it != names_.end()) return EEXIST;
      if (InReadOnlyDirectory(path)) return EACCES;
      node = std::make_shared<Node>();
      // The name enters the current names only; until SyncDirectoryOf a power cut makes the file
      // vanish.
      names_[path] = node;
      break;
    case platform::OpenMode::kCreateTruncate:
    case platform::OpenMode::kWriteAnyKind:
      if (it == names_.end()) {
        // A read-only directory prevents new names only; a file already in it can still be
        // truncated.
        if (InReadOnlyDirectory(path)) return EACCES;
        node = std::make_shared<Node>();
        names_[path] = node;
      } else {
        node = it->second;
        if ((node->mode & 0200) == 0) return EACCES;
        // The flushed bytes are left alone, so a power cut before the next Sync brings the old
        // content back.
        node->data.clear();
      }
      break;
  }
  // Handle numbers are not reused, so a closed handle gives EBADF rather than reaching another
  // file.
  const int h = next_handle_++;
  // The last field stays empty: a path there marks the handle as a lock, which Locked searches
  // for.
  handles_[h] = Handle{node, 0,
                       mode != platform::OpenMode::kReadOnly &&
                           mode != platform::OpenMode::kReadAnyKind,
                       {}};
  *handle = h;
  return 0;
}

int MemFileSystem::CreateWithModeOf(const std::string& path, const std::string& model,
                                    int* handle) {
  auto it = names_.find(model);
  // Taken before the open, which may create or truncate the file, and limited to the permission
  // bits. Without a model the node keeps the mode it has.
  const std::optional<uint32_t> mode =
      it == names_.end() ? std::nullopt : std::optional<uint32_t>(it->second->mode & 0777);
  const int error = Open(path, platform::OpenMode::kCreateTruncate, handle);
  // Set only after the open, so a model without write permission does not keep this handle from
  // writing.
  if (error == 0 && mode) handles_[*handle].node->mode = *mode;
  return error;
}

int MemFileSystem::Close(int handle) {
  auto it = handles_.find(handle);
  const std::optional<FaultKind> fault = Count("Close", "");
  if (it == handles_.end()) return EBADF;
  // The handle is released even when a fault is reported, so a second Close gives EBADF. Closing a
  // lock's handle also gives up the lock.
  handles_.erase(it);
  if (fault) return *fault == FaultKind::kShort ? EIO : fault_error_;
  return 0;
}

int MemFileSystem::Read(int handle, void* data, size_t size, size_t* done) {
  *done = 0;
  const std::optional<FaultKind> fault = Count("Read", std::to_string(size));
  if (fault == FaultKind::kError) return fault_error_;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return EBADF;
  Handle& h = it->second;
  const int64_t length = static_cast<int64_t>(h.node->data.size());
  // A position at or past the end reads 0 bytes and still succeeds, which is how the end of the
  // file shows.
  size_t n = h.position >= length ? 0 : std::min<size_t>(size, length - h.position);
  // Asked for 10 bytes with 7 left, a short read delivers 3 and returns 0; the caller can tell
  // only from done.
  if (fault == FaultKind::kShort) n /= 2;
  if (n > 0) std::memcpy(data, h.node->data.data() + h.position, n);
  h.position += static_cast<int64_t>(n);
  *done = n;
  return 0;
}

int MemFileSystem::Write(int handle, const void* data, size_t size, size_t* done) {
  *done = 0;
  const std::optional<FaultKind> fault = Count("Write", std::to_string(size));
  if (fault == FaultKind::kError) return fault_error_;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return EBADF;
  Handle& h = it->second;
  if (!h.writable) return EBADF;
  size_t n = size;
  if (fault == FaultKind::kShort) n /= 2;
  std::string& bytes = h.node->data;
  // Writing past the end fills the gap with zeros: 4 bytes long, position 10, 2 bytes written
  // gives length 12 with zeros at 4 to 9.
  if (static_cast<int64_t>(bytes.size()) < h.position + static_cast<int64_t>(n)) {
    bytes.resize(h.position + n, '\0');
  }
  if (n > 0) std::memcpy(bytes.data() + h.position, data, n);
  h.position += static_cast<int64_t>(n);
  *done = n;
  return 0;
}

int MemFileSystem::Seek(int handle, int64_t offset) {
  if (auto fault = Count("Seek", "")) return fault == FaultKind::kShort ? EIO : fault_error_;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return EBADF;
  if (offset < 0) return EINVAL;
  // A position past the end is accepted; the file does not grow until something is written there.
  it->second.position = offset;
  return 0;
}

int MemFileSystem::Length(int handle, int64_t* length) {
  if (auto fault = Count("Length", "")) return fault == FaultKind::kShort ? EIO : fault_error_;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return EBADF;
  *length = static_cast<int64_t>(it->second.node->data.size());
  return 0;
}

namespace {

// Reads from its own copy of the bytes, so later writes to the file or closing its handle do not
// affect it. Whether it fails is settled when it is made. The caller must keep offset + size
// within size().
class CopiedReader : public platform::SharedReader {
 public:
  CopiedReader(std::vector<uint8_t> bytes, bool fail) : bytes_(std::move(bytes)), fail_(fail) {}
  size_t size() const override { return bytes_.size(); }
  bool Read(size_t offset, size_t size, uint8_t* into) override {
    if (fail_) {
      // Gives the failed read a definite content instead of whatever the buffer held before.
      std::memset(into, 0, size);
      return false;
    }
    std::memcpy(into, bytes_.data() + offset, size);
    return true;
  }

 private:
  std::vector<uint8_t> bytes_;
  bool fail_;
};

}  // namespace

int MemFileSystem::ShareForReading(int handle, int64_t offset, size_t size,
                                   std::unique_ptr<platform::SharedReader>* reader) {
  if (auto fault = Count("Share", std::to_string(size))) {
    return fault == FaultKind::kShort ? EIO : fault_error_;
  }
  auto it = handles_.find(handle);
  if (it == handles_.end()) return EBADF;
  const auto& data = it->second.node->data;
  // The whole range must lie in the file: with 100 bytes, offset 90 and size 20 give EIO, not a
  // shorter reader. The sign is tested first because the cast would turn a negative offset into a
  // huge one.
  if (offset < 0 || static_cast<uint64_t>(offset) + size > data.size()) return EIO;
  std::vector<uint8_t> bytes(size);
  std::memcpy(bytes.data(), data.data() + offset, size);
  *reader = std::make_unique<CopiedReader>(std::move(bytes), shared_reads_fail_);
  return 0;
}

int MemFileSystem::Sync(int handle) {
  if (auto fault = Count("Sync", "")) return fault == FaultKind::kShort ? EIO : fault_error_;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return EBADF;
  // Flushes the bytes only; a new or changed name also needs SyncDirectoryOf to outlive a power
  // cut.
  it->second.node->flushed = it->second.node->data;
  return 0;
}

int MemFileSystem::Drain(int handle) {
  if (auto fault = Count("Drain", "")) return fault == FaultKind::kShort ? EIO : fault_error_;
  (void)handle;
  // Nothing reaches the flushed bytes here, so unlike after Sync a power cut still loses them.
  return 0;
}

int MemFileSystem::Stat(const std::string& given, platform::FileInfo* info) {
  if (auto fault = Count("Stat", given)) return fault == FaultKind::kShort ? EIO : fault_error_;
  const std::string path = Followed(given);
  if (directories_.count(path)) {
    info->kind = platform::FileKind::kDirectory;
    info->mode = 0755;
    info->size = 0;
    info->device = kDevice;
    // Both spellings, with and without the closing "/", are one directory.
    const auto [it, added] = directory_inodes_.try_emplace(
        WithoutClosingSlash(path), kDirectoryInodes + directory_inodes_.size());
    // The first Stat of a directory assigned 2^32 plus the number of directories seen before it;
    // later calls find the same number again.
    info->inode = it->second;
    return 0;
  }
  auto it = names_.find(path);
  if (it == names_.end()) return ENOENT;
  info->kind = platform::FileKind::kRegular;
  info->mode = it->second->mode;
  info->size = static_cast<int64_t>(it->second->data.size());
  info->device = kDevice;
  info->inode = it->second->inode;
  return 0;
}

int MemFileSystem::ReadLink(const std::string& path, std::string* target) {
  if (auto fault = Count("ReadLink", path)) return fault == FaultKind::kShort ? EIO : fault_error_;
  if (auto it = symlinks_.find(path); it != symlinks_.end()) {
    *target = it->second;
    return 0;
  }
  // Something that exists but is no link gives EINVAL, as readlink does.
  return names_.count(path) || directories_.count(path) ? EINVAL : ENOENT;
}

int MemFileSystem::ListDirectory(const std::string& dir, std::vector<std::string>* names) {
  // Not counted: a look at the names changes nothing, and the fault tests count the others.
  const std::string bare = WithoutClosingSlash(dir);
  names->clear();
  auto add = [&](const std::string& path) {
    // Direct children only; entries further down have another parent.
    if (platform::DirectoryOf(WithoutClosingSlash(path)) != bare) return;
    // Cuts off the directory and its "/": "/a/f" in "/a" is cut at 3, while in the root "/f" is
    // cut at 1.
    const std::string name = WithoutClosingSlash(path).substr(bare == "/" ? 1 : bare.size() + 1);
    // A directory is stored under two spellings and would otherwise be listed twice.
    if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
  };
  for (const auto& [path, node] : names_) add(path);
  for (const auto& [path, target] : symlinks_) add(path);
  for (const std::string& path : directories_) add(path);
  return 0;
}

int MemFileSystem::SetMode(const std::string& path, uint32_t mode) {
  if (auto fault = Count("SetMode", path)) return fault == FaultKind::kShort ? EIO : fault_error_;
  auto it = names_.find(path);
  if (it == names_.end()) return ENOENT;
  it->second->mode = mode & 07777;
  return 0;
}

int MemFileSystem::Remove(const std::string& path) {
  if (auto fault = Count("Remove", path)) return fault == FaultKind::kShort ? EIO : fault_error_;
  if (directories_.count(path)) return EISDIR;
  // The link itself goes and its target stays.
  if (symlinks_.erase(path) > 0) return 0;
  // The node lives on while a handle or the flushed names hold it, so a power cut before
  // SyncDirectoryOf brings the file back.
  if (names_.erase(path) == 0) return ENOENT;
  return 0;
}

int MemFileSystem::Rename(const std::string& from, const std::string& to) {
  if (auto fault = Count("Rename", from + " " + to)) {
    return fault == FaultKind::kShort ? EIO : fault_error_;
  }
  auto it = names_.find(from);
  if (it == names_.end()) return ENOENT;
  if (directories_.count(to)) return EISDIR;
  // The node is held before the erase, which ends the iterator. Erasing before inserting also lets
  // a rename onto the same name keep the file.
  std::shared_ptr<Node> node = it->second;
  names_.erase(it);
  // A link of the new name is replaced, not followed.
  symlinks_.erase(to);
  names_[to] = node;
  return 0;
}

int MemFileSystem::Link(const std::string& from, const std::string& to) {
  if (auto fault = Count("Link", from + " " + to)) {
    return fault == FaultKind::kShort ? EIO : fault_error_;
  }
  if (links_refused_) return EPERM;
  auto it = names_.find(from);
  if (it == names_.end()) return ENOENT;
  if (names_.count(to) || directories_.count(to)) return EEXIST;
  // Both names share one node: bytes, mode and inode are the same through either. Unlike Rename,
  // an existing target is refused above.
  names_[to] = it->second;
  return 0;
}

int MemFileSystem::LockExclusive(const std::string& path, const std::string& model, int wait_ms,
                                 int* handle) {
  // Noted before the fault check, so failed requests are recorded as well.
  lock_waits_.push_back(wait_ms);
  if (auto fault = Count("Lock", path)) return fault == FaultKind::kShort ? EIO : fault_error_;
  if (directories_.count(path)) return EISDIR;
  // The lock is held by a handle of this same file system, so waiting for it could not end.
  if (Locked(path)) return EDEADLK;
  auto it = names_.find(path);
  auto model_it = names_.find(model);
  const std::optional<uint32_t> bits = model_it == names_.end()
                                           ? std::nullopt
                                           : std::optional<uint32_t>(model_it->second->mode & 0777);
  std::shared_ptr<Node> node;
  if (it == names_.end()) {
    if (InReadOnlyDirectory(path)) return EACCES;
    node = std::make_shared<Node>();
    if (bits) node->mode = *bits;
    names_[path] = node;
  } else {
    node = it->second;
    // An existing file can only lose permissions: 0666 with a model of 0640 becomes 0640, while
    // 0600 with 0644 stays 0600. Bits above the permissions are kept.
    if (bits) node->mode &= *bits | ~0777u;
  }
  // Tested only after the lock file was made or its mode narrowed, so a refused lock still leaves
  // the file behind.
  if (held_elsewhere_.count(path)) {
    // No time is spent waiting. A pending end signal counts as interrupting the wait only if one
    // was asked for.
    return wait_ms > 0 && platform::PendingEndSignal() != 0 ? EINTR : EWOULDBLOCK;
  }
  const int h = next_handle_++;
  // The path stored here keeps Locked true until Close or PowerCut drops the handle.
  handles_[h] = Handle{node, 0, true, path};
  *handle = h;
  return 0;
}

void MemFileSystem::SetHeldElsewhere(const std::string& path, bool held) {
  if (held) {
    held_elsewhere_.insert(path);
  } else {
    held_elsewhere_.erase(path);
  }
}

bool MemFileSystem::Locked(const std::string& path) const {
  for (const auto& [number, handle] : handles_) {
    if (handle.locked == path) return true;
  }
  return false;
}

int MemFileSystem::LinkCount(const std::string& path) const {
  auto it = names_.find(path);
  if (it == names_.end()) return 0;
  int count = 0;
  // Compares nodes, not contents, so separate files with equal bytes are not counted together.
  for (const auto& [name, node] : names_) count += node == it->second ? 1 : 0;
  return count;
}

void MemFileSystem::SetReadOnlyDirectory(const std::string& dir) {
  read_only_dirs_.insert(WithoutClosingSlash(dir));
}

bool MemFileSystem::InReadOnlyDirectory(const std::string& path) const {
  // Looks at the immediate parent only; a directory below a read-only one is not covered.
  return read_only_dirs_.count(platform::DirectoryOf(WithoutClosingSlash(path))) > 0;
}

int MemFileSystem::MakeDirectory(const std::string& path) {
  if (auto fault = Count("MakeDirectory", path)) {
    return fault == FaultKind::kShort ? EIO : fault_error_;
  }
  const std::string bare = WithoutClosingSlash(path);
  if (directories_.count(bare) || directories_.count(bare + "/") || names_.count(bare)) {
    return EEXIST;
  }
  if (InReadOnlyDirectory(bare)) return EACCES;
  // Both spellings are stored because the other operations look the path up as given. Directories
  // are not part of the flushed state, so PowerCut leaves them.
  directories_.insert(bare);
  directories_.insert(bare + "/");
  return 0;
}

int MemFileSystem::CheckWritable(const std::string& dir) {
  if (auto fault = Count("CheckWritable", dir)) {
    return fault == FaultKind::kShort ? EIO : fault_error_;
  }
  return read_only_dirs_.count(WithoutClosingSlash(dir)) ? EACCES : 0;
}

int MemFileSystem::SyncDirectoryOf(const std::string& path) {
  const std::string dir = platform::DirectoryOf(path);
  if (auto fault = Count("SyncDirectory", dir)) {
    return fault == FaultKind::kShort ? EIO : fault_error_;
  }
  // Names gone from this directory are dropped from the lasting state first, then the present ones
  // are entered. After renaming "a.tmp" to "a" this forgets "a.tmp" and points "a" at the new
  // node. A rename between directories needs a call for each.
  for (auto it = flushed_names_.begin(); it != flushed_names_.end();) {
    if (platform::DirectoryOf(it->first) == dir && !names_.count(it->first)) {
      // erase returns the next entry, so only the other branch may step forward.
      it = flushed_names_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [name, node] : names_) {
    if (platform::DirectoryOf(name) == dir) flushed_names_[name] = node;
  }
  return 0;
}

}  // namespace fwtest
