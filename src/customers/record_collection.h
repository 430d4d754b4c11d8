// RecordCollection: the in-memory, sorted form of one customer file. The program works on the
// collections and writes a file back as a whole. The records stand one after another exactly as
// in the file, so that a file is read straight into place; names are compared in comparison
// form as they stand, without a second copy of them. A due list that the check fills can refer
// to the table's records instead of copying them; a change to either collection then copies
// only the records it touches, so that working through a list costs no copy of it. Counts and
// indexes are 32-bit: a collection holds as many records as fit in memory while the files keep
// their format.
#ifndef FRISTWARTE_CUSTOMERS_RECORD_COLLECTION_H_
#define FRISTWARTE_CUSTOMERS_RECORD_COLLECTION_H_

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "customers/customer_record.h"
#include "customers/record_store.h"
#include "persistence/collection.h"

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

// What a collection holds: the customer table, or one of the due lists that the check fills
// from it.
enum class CollectionRole : uint8_t { kCustomerTable, kDueList };

class RecordCollection : public persistence::Collection {
 public:
  RecordCollection(KeyKind key_kind, CollectionRole role)
      : key_kind_(key_kind), is_due_list_(role == CollectionRole::kDueList) {}
  ~RecordCollection() override;
  RecordCollection(const RecordCollection&) = delete;
  RecordCollection& operator=(const RecordCollection&) = delete;

  // persistence::Collection. Outside a bulk load InsertRecord places the record like InsertCopy
  // (without touching Modified).
  int32_t ItemCount() const override {
    return static_cast<int32_t>(source_ ? refs_.size() : records_.size());
  }
  std::span<const uint8_t> ItemBytes(int32_t index) const override { return At(index).bytes; }
  void InsertRecord(std::span<const uint8_t> record) override;
  std::span<uint8_t> AppendRoom(int32_t count, size_t record_size) override;
  void TakeAppended(int32_t count) override;
  // During a bulk load into an empty collection: a table's records are read straight to their
  // places in name order (see TakeInNameOrder); a list's as they stand, for EndLoad.
  bool TakeShared(platform::SharedReader& reader, int32_t count, size_t record_size) override;
  void PrefetchItem(int32_t index) const override;
  // Its records are only read while it is saved.
  bool ItemsReadableAside() const override { return true; }
  // The records as they stand in memory, unless this collection refers to another one's.
  std::span<const uint8_t> StoredItems(size_t record_size) const override;

  // A bulk load: between the two calls InsertRecord and AppendRoom only append; EndLoad then
  // puts the records into the order that inserting them one by one gives (a name taken by an
  // earlier record is dropped; records with equal appointment dates end up in reverse file
  // order), in O(n log n).
  void BeginLoad(int32_t expected_count);
  void EndLoad();

  // REQUIRES: 0 <= index < ItemCount().
  const CustomerRecord& At(int32_t index) const {
    if (source_ == nullptr) return records_[static_cast<size_t>(index)];
    const int32_t ref = refs_[static_cast<size_t>(index)];
    return ref >= 0 ? source_->records_[static_cast<size_t>(ref)]
                    : records_[static_cast<size_t>(~ref)];
  }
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
  // Where a record of this name stands or would go in a collection ordered by name: the index of
  // the first record whose name is not less in comparison form (binary search).
  int32_t NamePlace(std::string_view name) const;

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
  // Changed since the load or the last save in a way that keeps the stamp (an edit that gives the
  // next start no reason to check): the file must still be written before the program ends.
  bool unsaved() const { return unsaved_; }
  void set_unsaved(bool unsaved) { unsaved_ = unsaved; }
  // Whether the file lags behind the collection, with or without a new stamp to come.
  bool needs_saving() const { return modified_ || unsaved_; }
  const ChangeStamp& stamp() const { return stamp_; }
  void set_stamp(const ChangeStamp& stamp) { stamp_ = stamp; }

  // Makes this collection the records of source at the given indexes, in that order, without
  // copying them: they are read from source for as long as it keeps them. A record this
  // collection overwrites or inserts is its own copy; one that source overwrites or deletes is
  // copied for this collection first; one that an insertion or a deletion in source moves is
  // followed to its new place. Anything else that moves source's records (a load, freeing
  // them, its end) gives this collection copies of all its records first. Modified is
  // unchanged. REQUIRES: the records at the indexes stand in this
  // collection's order; no index is given twice; source is another collection.
  void ReferTo(RecordCollection& source, std::vector<int32_t> indexes);
  // Whether some records are still those of another collection (see ReferTo).
  bool refers() const { return source_ != nullptr; }
  // Reserves room for count records.
  void Reserve(int32_t count) { records_.reserve(static_cast<size_t>(std::max(count, 0))); }

 private:
  // <0, 0, >0 in the collection's order.
  int CompareKeys(const CustomerRecord& a, const CustomerRecord& b) const;
  // Where a new record goes: before the first record whose key is not less (binary search, as
  // the sorted collection has always placed them); *taken when that record's key is equal.
  int32_t InsertPosition(const CustomerRecord& record, bool* taken) const;
  // Inserts a copy where InsertPosition says; false (and nothing inserted) when the key is a
  // name that is taken.
  bool Place(const CustomerRecord& record);
  int32_t NamePlaceOfForm(std::string_view form) const;
  // What the load has seen of the order of the records appended from first on.
  void NoteLoadOrder(size_t first);

  // The n records of a customer file through reader, for a table: a file in name order is
  // read part by part, each part's order checked; otherwise each record is read to its place in
  // name order, the first of each name kept and the others dropped, as EndLoad would. False
  // when a read failed. REQUIRES: room for n records at the store's end.
  bool TakeInNameOrder(platform::SharedReader& reader, size_t n);
  // The n records of a list file through reader, as they stand. False when a read failed.
  bool TakeAsStored(platform::SharedReader& reader, size_t n);
  // The steps of EndLoad.
  struct LoadOrder {
    bool sorted;  // no record's key is less than the one before it
    bool strict;  // and none is equal to it
  };
  // The order of all records, those from before the load included.
  LoadOrder SeenOrder() const;
  // Records in date order as the file holds them take the places that inserting them one by one
  // gives them.
  void TurnRunsOfEqualDates();
  // Where each record of a list in date order goes: the record for place k is order[k]. (A
  // table's order by name is a NameOrder, see name_order.h.)
  std::vector<uint32_t> OrderByDate() const;

  // Before a change that moves records: a collection that refers to another one's records
  // takes copies of them all; one whose records others refer to gives them copies.
  void BeforeChange();
  void TakeCopies();
  void GiveCopies();
  // Lets go of another collection's records without copying them.
  void Forget();
  // While referring: puts a copy of the record among this collection's own records and gives
  // the entry that stands for it in refs_.
  int32_t OwnCopy(const CustomerRecord& record);
  // While referring: the source is about to overwrite its record at source_index; an entry
  // that stands for it gets a copy of the record as it is now.
  void KeepRecordOf(int32_t source_index);
  // While referring: the source inserts a record at index at, and the records from there on
  // move one place further; an entry follows its record.
  void SourceInserted(int32_t at);
  // While referring: the source is about to delete its record at index at, and the records
  // after it move one place back; an entry that stands for the deleted one gets a copy of it,
  // the others follow their records.
  void SourceErased(int32_t at);

  KeyKind key_kind_;
  bool is_due_list_;
  bool modified_ = false;
  bool unsaved_ = false;
  // False once an overwrite has put a name out of order: lookups by name then scan.
  bool ordered_ = true;
  bool loading_ = false;
  // What the current bulk load has seen of the order of the records it appended so far.
  size_t load_start_ = 0;
  bool load_sorted_ = true;
  bool load_strict_ = true;
  ChangeStamp stamp_;
  // The records in collection order; while this collection refers to another one's, only its
  // own copies, in no order.
  RecordStore records_;
  // While this collection refers to another one's records: that one, and for each entry in
  // collection order the index of its record there (>= 0) or, as ~k, its own copy
  // records_[k]. The own copies that no entry uses any more are in free_.
  RecordCollection* source_ = nullptr;
  std::vector<int32_t> refs_;
  std::vector<int32_t> free_;
  // The collections that refer to this one's records.
  std::vector<RecordCollection*> referrers_;
};

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_RECORD_COLLECTION_H_
