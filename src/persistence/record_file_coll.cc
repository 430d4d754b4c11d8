// The transfer of all records of a record file to and from a collection: the load at the open
// and the records of the new contents at a save.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <semaphore>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "persistence/file_access.h"
#include "persistence/record_file.h"
#include "persistence/record_file_internal.h"
#include "platform/cp437.h"
#include "platform/io_error.h"
#include "platform/parallel_work.h"

namespace persistence {
namespace {

// How many items a save asks for before it copies them.
constexpr int32_t kPrefetchAhead = 8;

// Copies the items [first, first + k) into a block, each one record long: an item shorter than
// a record is written with zeros after it.
void GatherItems(const Collection& coll, int32_t first, int32_t k, size_t record_size,
                 uint8_t* into) {
  const int32_t total = coll.ItemCount();
  for (int32_t i = 0; i < k; ++i) {
    const int32_t index = first + i;
    // The items may lie anywhere in memory: a few are asked for ahead of use.
    if (index + kPrefetchAhead < total) coll.PrefetchItem(index + kPrefetchAhead);
    const std::span<const uint8_t> item = coll.ItemBytes(index);
    uint8_t* slot = into + static_cast<size_t>(i) * record_size;
    const size_t n = std::min(item.size(), record_size);
    std::memcpy(slot, item.data(), n);
    if (n < record_size) std::memset(slot + n, 0, record_size - n);
  }
}

// The blocks of a save that copies its items, gathered by a thread of their own while the
// caller writes the block before: the copies wait on the memory the items lie in, the writes on
// the system, and so the two overlap. Blocks come in order, per_block items each (the last one
// fewer), at most two ahead of the writes.
class BlocksAhead {
 public:
  BlocksAhead(const Collection& coll, int32_t per_block, size_t record_size)
      : coll_(coll), per_block_(per_block), record_size_(record_size) {
    for (std::vector<uint8_t>& block : blocks_) {
      block.resize(static_cast<size_t>(per_block) * record_size);
    }
    thread_ = platform::StartHelperThread([this] { Gather(); });
  }
  // Whether the gathering thread runs; without it there are no blocks.
  bool running() const { return thread_.joinable(); }
  // Stops the gathering, also half way when a write failed.
  ~BlocksAhead() {
    stopping_.store(true);
    free_.release();
    if (thread_.joinable()) thread_.join();
  }
  BlocksAhead(const BlocksAhead&) = delete;
  BlocksAhead& operator=(const BlocksAhead&) = delete;

  // The next block, once it is gathered; it stays as it is until Written.
  const uint8_t* Next() {
    filled_.acquire();
    return blocks_[taken_ % 2].data();
  }
  // The block from Next is no longer needed.
  void Written() {
    ++taken_;
    free_.release();
  }

 private:
  void Gather() {
    const int32_t total = coll_.ItemCount();
    size_t slot = 0;
    for (int32_t first = 0; first < total; first += per_block_) {
      free_.acquire();
      if (stopping_.load()) return;
      GatherItems(coll_, first, std::min(per_block_, total - first), record_size_,
                  blocks_[slot].data());
      slot ^= 1;
      filled_.release();
    }
  }

  const Collection& coll_;
  const int32_t per_block_;
  const size_t record_size_;
  std::vector<uint8_t> blocks_[2];
  size_t taken_ = 0;
  std::counting_semaphore<> free_{2};
  std::counting_semaphore<> filled_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// From this many bytes of records on a load hands the collection a reader that its threads
// share, where the file system offers one: the collection then reads each record once, in
// parts, straight to its place (a table out of order: to its place in name order).
constexpr size_t kSharedFrom = size_t{8} << 20;

}  // namespace

Status RecordFile::FRead_Coll(Collection& coll) {
  const Status status = FSeek(1);
  if (!status.ok()) return status;
  // A collection that offers room for all records gets them read straight into it, in one
  // transfer that the file layer may share out over several threads; any other one takes them a
  // block at a time.
  const std::span<uint8_t> room = coll.AppendRoom(FSize(), record_size_);
  const bool direct = !room.empty();
  const size_t all_bytes = static_cast<size_t>(FSize()) * record_size_;
  if (direct && all_bytes >= kSharedFrom && data_ >= 0) {
    std::unique_ptr<platform::SharedReader> reader;
    if (Fs().ShareForReading(data_, header_size(), all_bytes, &reader) == 0 &&
        coll.TakeShared(*reader, FSize(), record_size_)) {
      // The handle stands after the records, as after a read of them.
      const int code =
          SeekByte(static_cast<int64_t>(header_size()) + int64_t{FSize()} * record_size_);
      if (code != 0) ReportFailure("FRead_Coll-Fehler IOResult=", code, 0);
      position_ = FSize() + 1;
      return Status::Ok();
    }
  }
  const int32_t per_block = std::max(1, kTransferBlock / record_size_);
  int32_t per_transfer =
      direct ? std::max({per_block, kBulkTransfer / record_size_, FSize()}) : per_block;
  std::vector<uint8_t> buffer(direct ? 0 : static_cast<size_t>(per_block) * record_size_);
  int32_t taken = 0;
  while (taken < FSize()) {
    const int32_t k = std::min(FSize() - taken, per_transfer);
    const size_t wanted = static_cast<size_t>(k) * record_size_;
    uint8_t* into =
        direct ? room.data() + static_cast<size_t>(taken) * record_size_ : buffer.data();
    size_t got = 0;
    const int error = Read(into, wanted, &got);
    if (per_transfer > per_block && (error != 0 || got != wanted)) {
      // A large transfer that failed is repeated a block at a time from its first record, so
      // that a failing disk costs no more records than it does in single blocks.
      per_transfer = per_block;
      const int64_t first = static_cast<int64_t>(header_size()) + int64_t{taken} * record_size_;
      if (SeekByte(first) == 0) continue;
    }
    if (error != 0) {
      ReportFailure("FRead_Coll-Fehler IOResult=",
                    data_ < 0 ? platform::kFileNotOpen : platform::IoErrorCode(error),
                    data_ < 0 ? 0 : error);
    }
    if (got != wanted) {
      Line("FRead_Coll-Fehler in Datenmenge");
      ClearIntact();
    }
    const int32_t records = static_cast<int32_t>(got / record_size_);
    if (direct) {
      coll.TakeAppended(records);
    } else {
      for (int32_t i = 0; i < records; ++i) {
        coll.InsertRecord({buffer.data() + static_cast<size_t>(i) * record_size_, record_size_});
      }
    }
    taken += records;
    // A block without one whole record ends the transfer; repeating it would read nothing new.
    if (records == 0) break;
  }
  position_ = taken + 1;
  return Status::Ok();
}

void RecordFile::WriteItems(const Collection& coll, int failures_before) {
  // Large transfers for large collections: the file layer passes them on as they are.
  const int32_t per_block = std::max(
      1,
      (coll.ItemCount() * int64_t{record_size_} >= kBulkTransfer ? kBulkTransfer : kTransferBlock) /
          record_size_);
  // Items that stand in memory as the file holds them are written from where they are, in the
  // same blocks as copied ones.
  const std::span<const uint8_t> stored = coll.StoredItems(record_size_);
  const int32_t total = coll.ItemCount();
  std::optional<BlocksAhead> ahead;
  std::vector<uint8_t> buffer;
  if (stored.empty()) {
    if (total > per_block && coll.ItemsReadableAside() && platform::WorkerCount() > 1) {
      ahead.emplace(coll, per_block, record_size_);
      if (!ahead->running()) ahead.reset();
    }
    if (!ahead) buffer.resize(static_cast<size_t>(per_block) * record_size_);
  }
  int32_t written = 0;
  int32_t next = 0;
  while (failures_ == failures_before && written < total) {
    const int32_t k = std::min(total - written, per_block);
    const size_t wanted = static_cast<size_t>(k) * record_size_;
    const uint8_t* from = buffer.data();
    if (!stored.empty()) {
      from = stored.data() + static_cast<size_t>(next) * record_size_;
    } else if (ahead) {
      from = ahead->Next();
    } else {
      GatherItems(coll, next, k, record_size_, buffer.data());
    }
    next += k;
    size_t put = 0;
    const int error = Write(from, wanted, &put);
    if (ahead) ahead->Written();
    if (error != 0) {
      ReportFailure("FWrite_Coll-Fehler IOResult=", platform::IoErrorCode(error), error);
    }
    if (put != wanted) {
      Line("FWrite_Coll-Fehler in Datenmenge");
      ClearIntact();
    }
    written += static_cast<int32_t>(put / record_size_);
  }
}

}  // namespace persistence
