// The sync state kept beside the database: for the calendar it was last synced with, per event
// the resource's ETag, a hash of what was sent, the customer's name for the messages, and whether
// a PUT or DELETE of it was under way. Kept as a short ASCII text (see doc/file_formats.md) that
// the sync replaces through the file layer's safe replace.
#ifndef FRISTWARTE_CALDAV_SYNC_STATE_H_
#define FRISTWARTE_CALDAV_SYNC_STATE_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace caldav {

// What the state knows of one event on the server.
enum class EntryMark : char {
  kKnown = '=',     // the server holds what was sent (hash) under etag
  kSending = '+',   // a PUT of hash was under way; etag is the one before it ("" for a new one)
  kDeleting = '-',  // a DELETE of the resource with etag was under way
};

struct StateEntry {
  EntryMark mark = EntryMark::kKnown;
  uint64_t hash = 0;
  std::string etag;
  std::string name;  // the customer's name (CP437)
};

struct SyncState {
  std::string url;                           // the collection the entries belong to
  std::map<std::string, StateEntry> events;  // by UID
};

// The file's text, and its reading; false (with *state empty) for a text that is not a whole
// state file.
std::string StateText(const SyncState& state);
bool ReadStateText(std::string_view text, SyncState* state);

// Reads the state file: 0 with an empty state when there is none, kDamagedState for a file that
// is not a whole state file (the state is then empty), otherwise the errno value of the read.
inline constexpr int kDamagedState = 0x10200;
int LoadState(platform::FileSystem& files, const std::string& path, SyncState* state);

// Replaces the state file through the safe replace; 0 or the errno value of the first failure.
int SaveState(platform::FileSystem& files, const std::string& path, const SyncState& state);

}  // namespace caldav

#endif  // FRISTWARTE_CALDAV_SYNC_STATE_H_
