// The transfer of all records of a record file to and from a collection: the load at the open
// and the records of the new contents at a save.
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "persistence/file_access.h"
#include "persistence/record_file.h"
#include "persistence/record_file_internal.h"
#include "platform/cp437.h"
#include "platform/io_error.h"

namespace persistence {
namespace {

// How many items a save asks for before it copies them.
constexpr int32_t kPrefetchAhead = 8;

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
  std::vector<uint8_t> buffer(stored.empty() ? static_cast<size_t>(per_block) * record_size_ : 0);
  const int32_t total = coll.ItemCount();
  int32_t written = 0;
  int32_t next = 0;
  while (failures_ == failures_before && written < total) {
    const int32_t k = std::min(total - written, per_block);
    const size_t wanted = static_cast<size_t>(k) * record_size_;
    const uint8_t* from = buffer.data();
    if (!stored.empty()) {
      from = stored.data() + static_cast<size_t>(next) * record_size_;
      next += k;
    } else {
      for (int32_t i = 0; i < k; ++i, ++next) {
        // The items may lie anywhere in memory: a few are asked for ahead of use.
        if (next + kPrefetchAhead < total) coll.PrefetchItem(next + kPrefetchAhead);
        std::span<const uint8_t> item = coll.ItemBytes(next);
        uint8_t* slot = buffer.data() + static_cast<size_t>(i) * record_size_;
        const size_t n = std::min<size_t>(item.size(), record_size_);
        std::memcpy(slot, item.data(), n);
        // An item shorter than a record is written with zeros after it.
        if (n < record_size_) std::memset(slot + n, 0, record_size_ - n);
      }
    }
    size_t put = 0;
    const int error = Write(from, wanted, &put);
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
