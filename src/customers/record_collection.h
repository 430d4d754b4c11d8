// RecordCollection: the in-memory, sorted form of one customer file. The program works on the
// collections and writes a file back as a whole. Each entry keeps the 175-byte record together
// with the comparison form of its name (the part that fits, see Entry), so that sorting, lookups
// and duplicate checks do not recompute it. Counts and indexes are 32-bit: a collection holds as
// many records as fit in memory while the files keep their format.
#ifndef FRISTWARTE_CUSTOMERS_RECORD_COLLECTION_H_
#define FRISTWARTE_CUSTOMERS_RECORD_COLLECTION_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "customers/customer_record.h"
#include "persistence/collection.h"
#include "platform/large_memory.h"

namespace customers {

// The order of a collection.
enum class KeyKind : uint8_t {
  kName = 0,             // by the name's comparison form, byte by byte; equal names refused
  kNextAppointment = 1,  // by NextAppointment; a new record goes before equal ones
};

// When a file was last saved with changes: its day and the timer ticks since midnight.
struct ChangeStamp {
  int32_t day = 0;
  int32_t ticks = 0;
  friend bool operator==(const ChangeStamp&, const ChangeStamp&) = default;
};

class RecordCollection : public persistence::Collection {
 public:
  RecordCollection(KeyKind key_kind, bool is_due_list)
      : key_kind_(key_kind), is_due_list_(is_due_list) {}

  // persistence::Collection. Outside a bulk load InsertRecord places the record like InsertCopy
  // (without touching Modified).
  int32_t ItemCount() const override { return static_cast<int32_t>(entries_.size()); }
  std::span<const uint8_t> ItemBytes(int32_t index) const override {
    return entries_[index].record.bytes;
  }
  void InsertRecord(std::span<const uint8_t> record) override;

  // A bulk load: between the two calls InsertRecord only appends; EndLoad then puts the records
  // into the order that inserting them one by one gives (a name taken by an earlier record is
  // dropped; records with equal appointment dates end up in reverse file order), in O(n log n).
  void BeginLoad(int32_t expected_count);
  void EndLoad();

  // REQUIRES: 0 <= index < ItemCount().
  const CustomerRecord& At(int32_t index) const { return entries_[index].record; }
  // Replaces the record at index in place, without moving it.
  void Overwrite(int32_t index, const CustomerRecord& record);

  // Inserts a copy in order; refused (returns false) when the key is a name that is taken.
  // Sets Modified either way.
  bool InsertCopy(const CustomerRecord& record);
  // Removes the record at index; sets Modified. REQUIRES: 0 <= index < ItemCount().
  void DeleteAt(int32_t index);
  // Removes every record (Modified unchanged).
  void FreeAll();

  // The index of the first record, in collection order, whose name equals the name in
  // comparison form; -1 when none does.
  int32_t FindByName(std::string_view name) const;

  // The first index at or after start (below 0 counts as 0) whose field ('N' name, 'K' comment,
  // either case) holds the pattern in comparison form: at its beginning with prefix set,
  // anywhere otherwise. An empty pattern (in comparison form) gives start itself; no match -1.
  int32_t SearchCustomer(char field, bool prefix, std::string_view pattern, int32_t start) const;

  KeyKind key_kind() const { return key_kind_; }
  bool allows_equal_keys() const { return key_kind_ == KeyKind::kNextAppointment; }
  bool is_due_list() const { return is_due_list_; }
  // Whether the names stand in strict comparison-form order (always true for a date-ordered
  // list's purposes; false once an overwrite put a name out of place).
  bool ordered() const { return ordered_; }
  bool modified() const { return modified_; }
  void set_modified(bool modified) { modified_ = modified; }
  const ChangeStamp& stamp() const { return stamp_; }
  void set_stamp(const ChangeStamp& stamp) { stamp_ = stamp; }

  // The bytes one entry takes in memory (for the memory figures).
  static constexpr size_t kEntrySize();

  // Appends a copy of another collection's record without ordering; the check builds its lists
  // in their final order with it. REQUIRES: the record belongs at the end.
  void AppendInOrder(const RecordCollection& from, int32_t index);
  // Reserves room for count records.
  void Reserve(int32_t count) { entries_.reserve(static_cast<size_t>(count)); }

 private:
  // The record and its name's comparison form: the length and the first kKeyInline bytes. Names
  // of up to kKeyInline comparison bytes (nearly all) are compared from the entry alone; longer
  // ones fall back to computing the form from the name when the inline bytes are equal.
  static constexpr int kKeyInline = 24;
  struct Entry {
    CustomerRecord record;
    uint8_t key_length;
    uint8_t key[kKeyInline];
  };
  static_assert(sizeof(Entry) == CustomerRecord::kSize + 1 + kKeyInline);

  static Entry MakeEntry(const CustomerRecord& record);
  static void FillKey(Entry* entry);
  // <0, 0, >0 as the names of a and b compare in comparison form.
  static int CompareNames(const Entry& a, const Entry& b);
  // The same against a comparison form held elsewhere.
  static int CompareName(const Entry& a, std::string_view form);
  // <0, 0, >0 in the collection's order.
  int CompareKeys(const Entry& a, const Entry& b) const;
  // Where a new entry goes: before the first entry whose key is not less (binary search, as the
  // sorted collection has always placed them); *taken when that entry's key is equal.
  int32_t InsertPosition(const Entry& entry, bool* taken) const;
  void Place(const Entry& entry);

  KeyKind key_kind_;
  bool is_due_list_;
  bool modified_ = false;
  // False once an overwrite has put a name out of order: lookups by name then scan.
  bool ordered_ = true;
  bool loading_ = false;
  // What the current bulk load has seen of the order of the records it appended so far.
  size_t load_start_ = 0;
  bool load_sorted_ = true;
  bool load_strict_ = true;
  ChangeStamp stamp_;
  // The entries of a large collection take whole blocks of huge pages (see large_memory.h).
  std::vector<Entry, platform::LargeTableAllocator<Entry>> entries_;
};

constexpr size_t RecordCollection::kEntrySize() { return sizeof(Entry); }

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_RECORD_COLLECTION_H_
