// SettingsFile (unit Setup): stores the memory images of registered program variables in one
// binary file and loads them back. An entry is found by the address of its block; its place in
// the file follows from the order of registration and the sizes.
//
// File layout (little-endian; no directory, count or checksum):
//   0              256 bytes  header block: the header text, 0x1A, zeros, 0x1A in byte 255
//   256 + Seek     1 byte     valid flag: 1 when the block was written, 0 in a gap
//   256 + Seek + 1 2 bytes    the stored block's size
//   256 + Seek + 3 Size bytes the block, a copy of its memory
// The first entry has Seek 0; each further one previous Seek + previous Size + 3.
//
// Every failed file operation fails the call with its Status (the run-time error) for the
// caller to stop on; nothing is reported on the console then. A block is replaced by writing the
// whole file image beside the file, under a temporary name of this program's own, and renaming
// it over the file, so a torn write cannot damage the other blocks. Programs on different
// databases share the file: each change (read, change of one's blocks, replace) is made holding
// the lock on the lock file beside it, so that no program's block is lost to another's save.
// What a save writes always loads without a report: a damaged entry that is not the one saved
// is written as never written.
#ifndef FRISTWARTE_PERSISTENCE_SETTINGS_FILE_H_
#define FRISTWARTE_PERSISTENCE_SETTINGS_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "divers/counted_string.h"
#include "persistence/heap_reserve.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "persistence/status.h"
#include "platform/terminal_probe.h"

namespace persistence {

inline constexpr int kSettingsHeaderSize = 256;
inline constexpr int kInfoblockSize = 3;
// The heap the entry list may take, announced to the heap reserve.
inline constexpr uint16_t kSettingsReserve = 1792;
inline constexpr uint16_t kSettingsLargestBlock = 14;

// How long a change of the settings file waits for a lock that another program holds, before
// the program gives up with a message. A Fristwarte holds it for one read and replace of the
// file only; a longer wait means someone else holds it.
inline constexpr int kSettingsLockWaitSeconds = 5;
// The first part of that wait goes without a word: programs sharing the file meet at its lock
// all the time, each for a moment.
inline constexpr int kSettingsLockQuietMs = 1000;

// The lock file beside the settings file, and the temporary file of the program with the tag
// (platform::FileSystem::UniqueTag) while it replaces the settings file.
std::string SettingsLockName(const std::string& file_name);
std::string SettingsNewContentsName(const std::string& file_name, const std::string& tag);

class SettingsFile {
 public:
  // Reserves heap for the entry list with heap, stores the names and creates the file on fs
  // with its header block when it does not exist. Messages go to console, the line that says
  // the program waits for the lock to errors (standard error; the console when none is given).
  // None of them is owned; they outlive the object or its Done. Fails with kNotRegularFile when
  // the name is no regular file (nothing written), with the lock's failure, and with kIoError
  // when the file cannot be created.
  //
  // Every change waits for the lock (see kSettingsLockWaitSeconds), saying so in one line once
  // the quiet part of the wait (kSettingsLockQuietMs) is over; a lock still held then fails the
  // change with kSettingsLockHeld, nothing changed, as does an ending signal that arrives
  // meanwhile (with EINTR: the caller ends by that signal).
  Status Init(platform::FileSystem& fs, const std::string& file_name,
              const divers::Text& header_text, HeapReserve& heap, platform::Console& console,
              platform::TerminalProbe* errors = nullptr);
  // Where the line that says the program waits for the lock goes from now on: errors, or the
  // console when it is nullptr (while a full-screen picture holds the terminal, a line on
  // standard error would land in the picture; the console shows it properly).
  void SetWaitLines(platform::TerminalProbe* errors) { errors_ = errors; }
  // Appends an entry; the order of the calls fixes the layout. REQUIRES: the block stays at its
  // address while this object lives.
  void Register(void* addr, uint16_t size);
  bool Exists() const;
  // Loads every valid stored block into its memory; the others keep their values. Fails with
  // kNotRegularFile or kIoError when the file cannot be read; no block is loaded then.
  Status LoadAll();
  // Saves every registered block. Fails as LoadAll, with the lock's failure, or with kIoError
  // when the new contents cannot replace the file (which keeps its old contents).
  Status SaveAll();
  // Saves the block of the first entry registered with addr; nothing when there is none. Any
  // other entry whose stored copy has the wrong size, or did not lie wholly in the file, is
  // marked as never written, so that the file loads without a report afterwards. Fails as
  // SaveAll.
  Status Save(const void* addr);
  // Forgets the entries and the name and gives the reservation back.
  void Done();

  // Whether the stored copy of the entry with addr lies wholly in the file, is marked valid and
  // has the registered size, into *valid. A size mismatch is reported with BEL "Setupdatei
  // korrupt !" and two lines naming the entry and the stored size. The entry found becomes the
  // current one. Fails as LoadAll (*valid false).
  Status EntryValid(const void* addr, bool* valid);

  const std::string& file_name() const { return file_name_; }
  int entry_count() const { return static_cast<int>(entries_.size()); }
  // The Seek of an entry (0-based index in registration order).
  int32_t SeekOf(int index) const { return entries_.at(index).seek; }
  // The index of the current entry, -1 when none.
  int current() const { return current_; }

 private:
  struct Entry {
    uint16_t size;
    void* addr;
    int32_t seek;
  };
  class ChangeLock;

  int Find(const void* addr) const;
  bool ValidIn(const std::string& image, int index);
  // Clears the valid flag of every entry but saved whose Infoblock gives another size, or whose
  // block did not lie wholly in the first old_size bytes (the zeros of an extension are no
  // block).
  void MarkDamagedUnwritten(std::string* image, size_t old_size, int saved) const;
  std::string NewContentsName() const;
  void SaveInto(std::string* image, int index);
  // The whole file into *image; fails with kNotRegularFile or kIoError (operation).
  Status ReadImage(const char* operation, std::string* image);
  // Replaces the file by image; fails with kIoError (operation and the failed step).
  Status WriteImage(const std::string& image, const char* operation, ChangeLock& lock);

  std::vector<Entry> entries_;
  int current_ = -1;
  std::string file_name_;
  divers::Text header_text_;
  platform::FileSystem* fs_ = nullptr;
  HeapReserve* heap_ = nullptr;  // set while the reservation is held
  platform::Console* console_ = nullptr;
  platform::TerminalProbe* errors_ = nullptr;
};

}  // namespace persistence

#endif  // FRISTWARTE_PERSISTENCE_SETTINGS_FILE_H_
