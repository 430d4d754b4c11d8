// An in-memory file system for tests of the file layer. It counts every operation and can make
// the N-th one fail (once, or from then on, as a dying disk does), with an errno or as a short
// transfer. It also keeps what a power cut would leave: file contents survive only once flushed
// with Sync, and creations, renames and removals only once their directory was flushed. As for a
// user other than root, a file without its owner's write permission is not opened for writing.
// While it lives it replaces the real file system.
#ifndef FRISTWARTE_TESTING_MEM_FILE_SYSTEM_H_
#define FRISTWARTE_TESTING_MEM_FILE_SYSTEM_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace fwtest {

enum class FaultKind {
  kError,  // the operation fails with the given errno and transfers nothing
  kShort,  // a read or write transfers half of its bytes and reports no error; any other
           // operation fails with EIO
};

enum class FaultDuration { kOnce, kFromThenOn };

class MemFileSystem : public platform::FileSystem {
 public:
  MemFileSystem() = default;
  MemFileSystem(const MemFileSystem&) = delete;
  MemFileSystem& operator=(const MemFileSystem&) = delete;

  // Puts a file in place, flushed (it survives a power cut).
  void SetFile(const std::string& path, const std::string& bytes, uint32_t mode = 0644);
  // The current contents, or nothing when no file has the name.
  std::optional<std::string> File(const std::string& path) const;
  bool HasFile(const std::string& path) const { return File(path).has_value(); }
  uint32_t Mode(const std::string& path) const;
  void AddDirectory(const std::string& path) { directories_.insert(path); }
  bool HasDirectory(const std::string& path) const { return directories_.count(path) > 0; }
  // Makes a directory one that this user cannot write: CheckWritable refuses it with EACCES, and
  // so do the creation of a file or a directory in it (by either spelling, with or without the
  // closing "/"). Every other directory can be written, as files may be put anywhere here.
  void SetReadOnlyDirectory(const std::string& dir);
  // Every file name, sorted.
  std::vector<std::string> FileNames() const;
  // Puts a symbolic link at path that says target. Stat and Open follow it (relative to the
  // link's directory), ReadLink reads it; every other operation takes the link as a name. Stat
  // and Open also take "." and ".." in an absolute path by its text.
  void SetSymlink(const std::string& path, const std::string& target);
  // Makes a tag another running program's: TagInUse says so (the own tag always is).
  void AddRunningTag(const std::string& tag) { running_tags_.insert(tag); }

  // Makes operation number n (counted from 1 since the last ResetCounter) fail.
  void FailAt(int64_t n, int error, FaultKind kind = FaultKind::kError,
              FaultDuration duration = FaultDuration::kOnce);
  void ClearFaults() { fault_at_ = 0; }
  void ResetCounter() {
    operations_ = 0;
    log_.clear();
  }
  int64_t operations() const { return operations_; }
  // The operations since the last ResetCounter, one per entry: "Open /d/x.kdb", "Write 4025"
  // (transfers give their size), "Close ".
  const std::vector<std::string>& log() const { return log_; }
  // Whether operation n was a read or a write (only these can be cut short).
  bool IsTransfer(int64_t n) const;

  // Forgets everything that was not flushed, closes every handle and clears the faults.
  void PowerCut();
  int open_handles() const { return static_cast<int>(handles_.size()); }

  int Open(const std::string& path, platform::OpenMode mode, int* handle) override;
  // Counted and logged as the Open it is; a new file without a model gets 0644, as with a
  // umask of 022.
  int CreateWithModeOf(const std::string& path, const std::string& model, int* handle) override;
  int Close(int handle) override;
  int Read(int handle, void* data, size_t size, size_t* done) override;
  int Write(int handle, const void* data, size_t size, size_t* done) override;
  int Seek(int handle, int64_t offset) override;
  int Length(int handle, int64_t* length) override;
  // Counted and logged as "Share" and its size; a fault fails it. The reader reads the bytes as
  // they are now, not counted. With set_shared_reads_fail(true) every read of a reader made
  // afterwards fails, as for a file that another program cut during the load.
  int ShareForReading(int handle, int64_t offset, size_t size,
                      std::unique_ptr<platform::SharedReader>* reader) override;
  void set_shared_reads_fail(bool fail) { shared_reads_fail_ = fail; }
  int Sync(int handle) override;
  // Every file here is a regular file: drained at once.
  int Drain(int handle) override;
  // Files have device 1 and an inode number of their own, shared by their hard links;
  // directories have device 1 and inode numbers from 1 << 32 on.
  int Stat(const std::string& path, platform::FileInfo* info) override;
  int ReadLink(const std::string& path, std::string* target) override;
  // The files, links and directories whose names lie directly in dir.
  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override;
  int SetMode(const std::string& path, uint32_t mode) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Link(const std::string& from, const std::string& to) override;
  // Makes Link refuse with EPERM, as a file system without hard links does.
  void set_links_refused(bool refused) { links_refused_ = refused; }
  // How many names the file at path has (0 when none).
  int LinkCount(const std::string& path) const;
  int SyncDirectoryOf(const std::string& path) override;
  // Takes the name (both spellings, with and without the closing "/") as a directory; EEXIST
  // when a file or directory has it, EACCES in a read-only directory. Its parent need not be
  // known.
  int MakeDirectory(const std::string& path) override;
  int CheckWritable(const std::string& dir) override;
  // One program alone: a lock another handle holds would be waited for without end, so it
  // fails with EDEADLK instead. A lock held elsewhere (SetHeldElsewhere) is never had: it fails
  // with EWOULDBLOCK, or with EINTR when an ending signal is noted and the call may wait.
  int LockExclusive(const std::string& path, const std::string& model, int wait_ms,
                    int* handle) override;
  // Makes another program hold the lock on path for good, or gives it up.
  void SetHeldElsewhere(const std::string& path, bool held);
  // The waits asked for by LockExclusive, in milliseconds, one per call.
  const std::vector<int>& lock_waits() const { return lock_waits_; }
  // Whether a handle holds the lock on path.
  bool Locked(const std::string& path) const;
  std::string UniqueTag() override { return unique_tag_; }
  void set_unique_tag(const std::string& tag) { unique_tag_ = tag; }
  bool TagInUse(const std::string& tag) override {
    return tag == unique_tag_ || running_tags_.count(tag) > 0;
  }

 private:
  struct Node {
    Node();
    std::string data;
    std::string flushed;
    uint32_t mode = 0644;
    uint64_t inode;
  };
  struct Handle {
    std::shared_ptr<Node> node;
    int64_t position = 0;
    bool writable = false;
    std::string locked;  // the path this handle locks, empty when none
  };
  // Whether path lies in a directory marked read-only, where nothing may be created.
  bool InReadOnlyDirectory(const std::string& path) const;
  // The name a chain of symbolic links at path ends in (path itself when it is no link).
  std::string Followed(const std::string& path) const;
  // Counts an operation; returns the fault to apply to it, if any.
  std::optional<FaultKind> Count(const char* what, const std::string& path);

  std::map<std::string, std::shared_ptr<Node>> names_;
  std::map<std::string, std::shared_ptr<Node>> flushed_names_;
  std::set<std::string> directories_;
  std::map<std::string, std::string> symlinks_;
  std::map<std::string, uint64_t> directory_inodes_;  // by the name without the closing "/"
  std::set<std::string> running_tags_;
  std::set<std::string> read_only_dirs_;  // without the closing "/"
  std::set<std::string> held_elsewhere_;
  std::vector<int> lock_waits_;
  std::map<int, Handle> handles_;
  int next_handle_ = 3;
  int64_t operations_ = 0;
  std::vector<std::string> log_;
  std::vector<bool> transfer_;
  bool shared_reads_fail_ = false;
  bool links_refused_ = false;
  std::string unique_tag_ = "4711";
  int64_t fault_at_ = 0;
  int fault_error_ = 0;
  FaultKind fault_kind_ = FaultKind::kError;
  FaultDuration fault_duration_ = FaultDuration::kOnce;
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_MEM_FILE_SYSTEM_H_
