// The file-system seam: every file operation of the record files and the settings file goes
// through this interface, so that tests can run them on an in-memory file system that fails the
// N-th operation or loses what was not flushed. Results are 0 or an errno value; io_error.h turns
// them into the codes the program reports.
#ifndef FRISTWARTE_PLATFORM_FILE_SYSTEM_H_
#define FRISTWARTE_PLATFORM_FILE_SYSTEM_H_

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/descriptor_closer.h"
#include "platform/shared_reader.h"

namespace platform {

enum class OpenMode {
  kReadWrite,       // an existing file, for reading and writing
  kReadOnly,        // an existing file, for reading
  kCreateNew,       // a new file for reading and writing; EEXIST when the name is taken
  kCreateTruncate,  // a new or emptied file for reading and writing
  // As kReadOnly and kCreateTruncate, for a file the user names for an import or an export:
  // besides a regular file also a device or a pipe, used as it is (an open of a FIFO waits for
  // its other end).
  kReadAnyKind,
  kWriteAnyKind,
};

enum class FileKind { kRegular, kDirectory, kOther };

// The result of Open for a name that is not a regular file: a FIFO, a device, a socket, or a
// directory opened for reading; outside the range of errno values. A directory opened for
// writing gives EISDIR.
inline constexpr int kNotRegularFile = 0x10000;

// Whether an Open failed because the name is no regular file.
inline bool IsNotRegularFile(int error) { return error == kNotRegularFile || error == EISDIR; }

struct FileInfo {
  FileKind kind = FileKind::kRegular;
  uint32_t mode = 0;  // the permission bits (07777)
  int64_t size = 0;
  // Which file it is: two names with the same device and inode are one file (a hard link, a
  // symbolic link followed, another spelling of the path).
  uint64_t device = 0;
  uint64_t inode = 0;
};

inline bool SameFile(const FileInfo& a, const FileInfo& b) {
  return a.device == b.device && a.inode == b.inode;
}

// The result of a wait for a pipe or a FIFO that an ending signal cut short (see
// end_signals.h); outside the range of errno values. Waits for a regular file are never cut.
inline constexpr int kEndSignalArrived = 0x10001;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens a regular file and stores its handle. Fails with ENOENT, EEXIST, EACCES, ...; a name
  // that is something else (links followed) is refused with kNotRegularFile without waiting for
  // it (a FIFO without a writer) and without a byte transferred, except in the modes that take
  // any kind. There a FIFO is opened for one direction only, so that the open waits for the
  // other end, and an ending signal ends that wait with kEndSignalArrived, as it ends a read or
  // a write that waits on a pipe or a device (also one cut short after a part).
  virtual int Open(const std::string& path, OpenMode mode, int* handle) = 0;
  // Opens path as OpenMode::kCreateTruncate does, the file carrying the permission bits of the
  // regular file model (links followed), so that a file's new contents, built under another
  // name, are no more open to others than the file was; without such a model the umask decides,
  // as for any new file. Bits the file system cannot keep are left as it gives them.
  virtual int CreateWithModeOf(const std::string& path, const std::string& model, int* handle) = 0;
  // Closes the handle; the handle is gone afterwards even when an error is returned.
  virtual int Close(int handle) = 0;
  // Reads up to size bytes at the handle's position, retrying short reads until done, the end of
  // the file or an error; *done is the number of bytes transferred in every case.
  virtual int Read(int handle, void* data, size_t size, size_t* done) = 0;
  // Writes size bytes at the handle's position, retrying until done or failed; *done is the
  // number of bytes transferred. A device that takes no more bytes without an error leaves
  // *done < size with a result of 0, which callers count as a short write. An implementation
  // may hold the bytes back; a failure to write them then shows at a later call on the handle,
  // at Sync or Close at the latest.
  virtual int Write(int handle, const void* data, size_t size, size_t* done) = 0;
  // Sets the handle's byte position (from the start of the file).
  virtual int Seek(int handle, int64_t offset) = 0;
  // The file's length in bytes.
  virtual int Length(int handle, int64_t* length) = 0;
  // A reader of the bytes [offset, offset + size) of the regular file open as handle for
  // several threads at once (see shared_reader.h), with the bytes this program wrote through
  // the handle; the handle's position is unchanged, and the handle must stay open while the
  // reader is used. EIO when the file is shorter, ENOTSUP where the file system offers no such
  // reader (the caller reads through the handle instead).
  virtual int ShareForReading(int /*handle*/, int64_t /*offset*/, size_t /*size*/,
                              std::unique_ptr<SharedReader>* /*reader*/) {
    return ENOTSUP;
  }
  // Flushes the file's contents to the disk. A failure is final: the data may be lost, and
  // calling again proves nothing.
  virtual int Sync(int handle) = 0;
  // For a pipe or a FIFO open for writing: waits until its readers have read every byte written
  // into it, so that a write that only filled the pipe's buffer is not taken for a delivery.
  // EPIPE when the last reader closed its end with bytes unread, kEndSignalArrived when an
  // ending signal came first. Returns 0 at once for anything else.
  virtual int Drain(int handle) = 0;
  // Looks at a path, following symbolic links. ENOENT when nothing is there.
  virtual int Stat(const std::string& path, FileInfo* info) = 0;
  // What the symbolic link at path says (as it stands, maybe relative to the link's directory).
  // EINVAL when path is no symbolic link, ENOENT when nothing is there.
  virtual int ReadLink(const std::string& path, std::string* target) = 0;
  // The names in a directory (without "." and ".."), in no particular order. ENOENT, EACCES,
  // ENOTDIR when it cannot be read.
  virtual int ListDirectory(const std::string& dir, std::vector<std::string>* names) = 0;
  // Sets the permission bits of a path.
  virtual int SetMode(const std::string& path, uint32_t mode) = 0;
  // Removes a file name.
  virtual int Remove(const std::string& path) = 0;
  // Renames a file, replacing a file of the new name in one step.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Gives the file at from a second name, to (a hard link: both names show the same contents,
  // and a write through one is seen through the other). EEXIST when to is taken; file systems
  // without links refuse with EPERM, EXDEV, EMLINK, ENOTSUP or ENOSYS.
  virtual int Link(const std::string& from, const std::string& to) = 0;
  // Flushes the directory that holds the path, so that its creations, renames and removals
  // survive a power cut.
  virtual int SyncDirectoryOf(const std::string& path) = 0;
  // Makes a directory that only its owner may enter and change (mode 0700). EEXIST when the
  // name is taken, ENOENT when its parent is missing, EACCES when the parent cannot be written.
  virtual int MakeDirectory(const std::string& path) = 0;
  // 0 when this process may create and remove files in the directory; otherwise why not
  // (EACCES, EROFS for a file system mounted read-only, ENOENT, ...).
  virtual int CheckWritable(const std::string& dir) = 0;
  // Opens the file at path for reading and writing and takes an exclusive lock on it, which
  // every other handle locked this way respects, in this program or another. The lock file
  // carries the permission bits of the regular file model (for the lock of the settings file:
  // the settings file's own), so that no one who may not open the model can hold the lock: a
  // new one gets them, an existing one loses the bits the model lacks where this process may
  // change them; without a model a new one follows the umask. A holder is waited for at most
  // wait_ms milliseconds (0: not at all): EWOULDBLOCK when the lock could not be had by then,
  // EINTR when an ending signal arrived meanwhile (see PendingEndSignal); the file is closed
  // again then. Close gives the lock up; so does the end of the process, in any way.
  virtual int LockExclusive(const std::string& path, const std::string& model, int wait_ms,
                            int* handle) = 0;
  // A text of letters and digits that no other program running at the same time gets, for the
  // names of temporary files of one's own.
  virtual std::string UniqueTag() = 0;
  // Whether a program running now may have the tag from UniqueTag (its own included), so that a
  // temporary file named with it may still be written. True for a text that is no such tag.
  virtual bool TagInUse(const std::string& tag) = 0;
};

// POSIX file descriptors. The record files move their data in blocks of 4 KiB; so that a save
// or a load of a large file takes few system calls, the handles of regular files opened here
// collect written bytes in a buffer of kWriteBuffer bytes and read ahead kReadAhead bytes.
//
// Written bytes reach the file when the buffer is full, and before every Sync, Close, Seek,
// Length or Read on that handle and before every operation by path (Open, Stat, ReadLink,
// ListDirectory, SetMode, Remove, Rename, Link, SyncDirectoryOf, MakeDirectory), so that
// everything seen by name is as it would be without the buffer. A failed delayed write is
// returned by the call that caused it, or, when an operation by path caused it, by the next
// call on the handle; the bytes it held are lost, and every later Sync and Close of that handle
// fails with it too. A program that ends without closing its files loses what was still
// buffered (the saves sync and close before they rename).
// A read of kParallelRead bytes or more into the caller's memory is shared out over several
// threads (platform/parallel_work.h), each reading its parts at their places in the file: most
// of what a large read costs is the system's work for the fresh pages it fills, which runs side
// by side on different processors. It transfers what one read would: the bytes up to the first
// part that fails or meets the end of the file.
// Read-ahead data is dropped whenever this program writes, renames or removes a file, so a
// handle never reads bytes older than its own program's writes. Devices and pipes are opened
// only in the modes that take any kind, and are passed straight through, as are descriptors not
// opened here (standard input and output). Not for use by several threads.
//
// Remove takes the name of a large file away at once and leaves the freeing of its contents to
// a thread of its own (see DescriptorCloser).
class RealFileSystem : public FileSystem {
 public:
  static constexpr size_t kWriteBuffer = 1 << 18;
  static constexpr size_t kReadAhead = 1 << 18;
  // See above: the smallest read that is shared out, and the part each thread reads at a time.
  static constexpr size_t kParallelRead = size_t{8} << 20;
  static constexpr size_t kParallelPart = size_t{1} << 20;
  // Large writes have the system start writing them to the disk once this many bytes of them
  // have come together, so that the disk works while the rest is written and a Sync after a
  // large save waits for little more than its last part.
  static constexpr int64_t kWritebackRun = int64_t{8} << 20;
  // Removed files from this size on have their contents freed by a thread of its own.
  static constexpr int64_t kFreeAside = int64_t{8} << 20;
  // How often Drain asks a pipe whether its reader took the bytes.
  static constexpr int kDrainPollMs = 10;

  RealFileSystem() = default;
  RealFileSystem(const RealFileSystem&) = delete;
  RealFileSystem& operator=(const RealFileSystem&) = delete;

  int Open(const std::string& path, OpenMode mode, int* handle) override;
  int CreateWithModeOf(const std::string& path, const std::string& model, int* handle) override;
  int Close(int handle) override;
  int Read(int handle, void* data, size_t size, size_t* done) override;
  int Write(int handle, const void* data, size_t size, size_t* done) override;
  int Seek(int handle, int64_t offset) override;
  int Length(int handle, int64_t* length) override;
  // Reads with pread (see shared_reader.h), for descriptors opened here and passed through
  // alike.
  int ShareForReading(int handle, int64_t offset, size_t size,
                      std::unique_ptr<SharedReader>* reader) override;
  int Sync(int handle) override;
  // Asks the pipe how many bytes it holds (FIONREAD) every few milliseconds; its last reader
  // gone shows as an error condition of the write end.
  int Drain(int handle) override;
  int Stat(const std::string& path, FileInfo* info) override;
  int ReadLink(const std::string& path, std::string* target) override;
  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override;
  int SetMode(const std::string& path, uint32_t mode) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Link(const std::string& from, const std::string& to) override;
  int SyncDirectoryOf(const std::string& path) override;
  int MakeDirectory(const std::string& path) override;
  int CheckWritable(const std::string& dir) override;
  // The lock's handle is passed straight through, like a descriptor not opened here.
  int LockExclusive(const std::string& path, const std::string& model, int wait_ms,
                    int* handle) override;
  // The process id.
  std::string UniqueTag() override;
  // Whether a process of that id exists (of any user).
  bool TagInUse(const std::string& tag) override;

 private:
  struct Handle {
    bool writable = false;
    std::vector<char> out;       // bytes written but not yet passed to the system
    std::unique_ptr<char[]> in;  // kReadAhead bytes while in use; in[in_next, in_size) unread
    size_t in_size = 0;
    size_t in_next = 0;
    int64_t at = -1;          // the descriptor's offset; -1 when not known
    uint64_t generation = 0;  // the write generation the read-ahead data belongs to
    int deferred_error = 0;   // a delayed write that failed outside a call on this handle
    int lost_error = 0;       // a delayed write failed: Sync and Close report it
    int64_t unstarted = 0;    // bytes of large writes before at whose writeback waits
  };

  // Open, a created file getting the permission bits permissions (less the umask).
  int OpenWith(const std::string& path, OpenMode mode, uint32_t permissions, int* handle);
  // The state of a buffered handle; nullptr for a descriptor that is passed straight through.
  Handle* Find(int handle);
  int FlushWrites(int handle, Handle& h);
  static void ReleaseReadAhead(Handle& h);
  // Counts size more bytes of large writes that ended at h.at; see kWritebackRun.
  static void StartWriteback(int handle, Handle& h, int64_t size);
  // Gives the descriptor back the offset the caller sees, without read-ahead data.
  int DropReadAhead(int handle, Handle& h);
  // Flushes every handle before an operation by path; failures wait for their handle.
  void FlushAll();

  std::unordered_map<int, Handle> handles_;
  DescriptorCloser closer_;
};

// The directory part of a path ("." for a bare name, "/" for a name in the root).
std::string DirectoryOf(const std::string& path);

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_FILE_SYSTEM_H_
