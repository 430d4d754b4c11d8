// The collection a record file loads all its records into and saves them from. The customer
// collections implement it; PlainCollection keeps the records in file order.
#ifndef FRISTWARTE_PERSISTENCE_COLLECTION_H_
#define FRISTWARTE_PERSISTENCE_COLLECTION_H_

#include <cstdint>
#include <span>
#include <vector>

#include "platform/shared_reader.h"

namespace persistence {

class Collection {
 public:
  virtual ~Collection() = default;
  virtual int32_t ItemCount() const = 0;
  // The bytes of the item at index (from 0), exactly one record long.
  // REQUIRES: 0 <= index < ItemCount().
  virtual std::span<const uint8_t> ItemBytes(int32_t index) const = 0;
  // Takes a copy of a record read from the file; a sorted collection places it by its key (and
  // may refuse it).
  virtual void InsertRecord(std::span<const uint8_t> record) = 0;

  // A load in one piece: memory for count records of record_size bytes behind the last item,
  // which the reader fills with records read from the file and hands over with TakeAppended.
  // Empty when the collection takes its records one by one (InsertRecord) only.
  virtual std::span<uint8_t> AppendRoom(int32_t /*count*/, size_t /*record_size*/) { return {}; }
  // The first count records of the room are items now; the rest of the room is not.
  virtual void TakeAppended(int32_t /*count*/) {}
  // A load in one piece through a reader of the file's records (count of record_size bytes,
  // one after another from the reader's start) that several threads may use at once: they
  // become items behind the last one, in the room that AppendRoom gave, in an order the
  // collection may choose. False, with nothing taken, when the collection does not take its
  // records this way or a read failed; the caller then reads them through the file itself.
  virtual bool TakeShared(platform::SharedReader& /*reader*/, int32_t /*count*/,
                          size_t /*record_size*/) {
    return false;
  }
  // A hint that the item at index is wanted soon.
  virtual void PrefetchItem(int32_t /*index*/) const {}
  // Whether ItemBytes and PrefetchItem may be called from another thread while a save of the
  // collection runs, so that the save copies its items on a thread of their own.
  virtual bool ItemsReadableAside() const { return false; }
  // All items in one piece of memory, one after another in collection order and record_size
  // bytes each, exactly as the file holds them, so that a save writes straight from it. Empty
  // when they are not stored so; a save then copies them item by item.
  virtual std::span<const uint8_t> StoredItems(size_t /*record_size*/) const { return {}; }
};

// Records in the order inserted.
class PlainCollection : public Collection {
 public:
  int32_t ItemCount() const override { return static_cast<int32_t>(items_.size()); }
  std::span<const uint8_t> ItemBytes(int32_t index) const override { return items_[index]; }
  void InsertRecord(std::span<const uint8_t> record) override {
    items_.emplace_back(record.begin(), record.end());
  }
  void Clear() { items_.clear(); }
  const std::vector<std::vector<uint8_t>>& items() const { return items_; }

 private:
  std::vector<std::vector<uint8_t>> items_;
};

}  // namespace persistence

#endif  // FRISTWARTE_PERSISTENCE_COLLECTION_H_
