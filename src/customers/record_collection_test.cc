/*
 * Exercises the sorted record collection through its public calls: placing and finding records,
 * searching, bulk loading, overwriting, deleting, and lists that refer to a table's records. A
 * record's comment serves as its identity, so comparing the comments in collection order shows
 * both which records survived and where they stand. The larger tests run the same changes on two
 * collections, one taking the shortcut under test and one built the plain way, and compare the
 * results. Random input comes from fixed seeds, so a failing round or step can be repeated. The
 * last test measures the process's peak memory and skips itself where the system gives no figures.
 */
#include "customers/record_collection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "divers/text_helpers.h"
#include "platform/cp437.h"
#include "testing/test_database.h"

namespace customers {
namespace {

// Reads through At, so for a referring list it shows the source's records and the list's own
// copies alike, in collection order.
std::vector<std::string> Comments(const RecordCollection& coll) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < coll.ItemCount(); ++i) out.push_back(coll.At(i).GetComment().str());
  return out;
}

// The tag goes into the comment, which takes no part in the ordering; records with equal names or
// dates can thus still be told apart.
CustomerRecord Tagged(std::string_view name, dates::DayNumber next, std::string_view tag) {
  CustomerRecord r = MakeRecord(name, next);
  r.SetComment(Comment(tag));
  return r;
}

// A new record goes before the first one whose date is not less. C (20) therefore lands at index
// 1, between B (10) and A (20), and D (20) lands at index 1 again, before C.
TEST(RecordCollection, EqualDatesPutTheLaterInsertionFirst) {
  RecordCollection list(KeyKind::kNextAppointment, CollectionRole::kDueList);
  list.InsertCopy(Tagged("A", 20, "first"));
  list.InsertCopy(Tagged("B", 10, "early"));
  list.InsertCopy(Tagged("C", 20, "second"));
  list.InsertCopy(Tagged("D", 20, "third"));
  EXPECT_EQ(Comments(list), (std::vector<std::string>{"early", "third", "second", "first"}));
  EXPECT_TRUE(list.modified());
}

// The same names are looked up in a table ordered by name and in a list ordered by date, so one
// name has a different index in each. By name the table reads Abel, Meier & Co., Müller, Strauss,
// Zander; by date the list reads Müller (3), Zander (5).
TEST(RecordCollection, FindByNameAcrossSpellings) {
  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  for (const char* n : {"Zander", "Abel", "Meier & Co.", "Strauss"}) {
    table.InsertCopy(MakeRecord(n));
  }
  table.InsertCopy(MakeRecord(platform::Cp("Müller")));
  RecordCollection list(KeyKind::kNextAppointment, CollectionRole::kDueList);
  list.InsertCopy(MakeRecord("Zander", 5));
  list.InsertCopy(MakeRecord(platform::Cp("Müller"), 3));
  struct {
    std::string name;
    int32_t in_table;
    int32_t in_list;
  } const kCases[] = {
      {"mueller", 2, 0},
      {"MÜLLER", -1, -1},  // "Ü" in UTF-8 bytes is no CP437 umlaut
      {platform::Cp("MÜLLER"), 2, 0},
      {"meier co", 1, -1},
      {platform::Cp("Strauß"), 3, -1},
      {"zander", 4, 1},
      {"Zande", -1, -1},
      {"", -1, -1},
  };
  // Spellings match when their comparison forms are equal: "meier co" finds "Meier & Co." at 1,
  // and both "mueller" and the CP437 "MÜLLER" find index 2. The whole form must match, so "Zande"
  // does not find Zander, and an empty name finds nothing.
  for (const auto& c : kCases) {
    EXPECT_EQ(table.FindByName(c.name), c.in_table) << c.name;
    EXPECT_EQ(list.FindByName(c.name), c.in_list) << c.name;
  }
}

// Loading in one pass must give exactly what inserting the records one by one gives.
TEST(RecordCollection, BulkLoadMatchesInsertingOneByOne) {
  std::mt19937 random(7);
  for (KeyKind kind : {KeyKind::kName, KeyKind::kNextAppointment}) {
    for (int round = 0; round < 30; ++round) {
      // The count runs from 0 to 299, so a load of no records is a possible round too.
      const int n = static_cast<int>(random() % 300);
      std::vector<CustomerRecord> records;
      for (int i = 0; i < n; ++i) {
        // Few distinct names and dates, so that equal keys and duplicates are common; some names
        // are long enough to need their whole comparison form.
        std::string name = (random() % 4 == 0 ? std::string(30, 'x') : std::string()) + "Kunde " +
                           std::to_string(random() % 60);
        // A name in capitals differs in its bytes but not in its comparison form, so it counts as
        // a duplicate of the mixed-case one.
        if (random() % 3 == 0) name = divers::UpperCase(name).str();
        // Dates run from -3 to 16, which takes in zero and negative values. The tag is the
        // position in the input, so the byte comparison below shows which of two equal names was
        // kept and how equal dates were turned.
        CustomerRecord r = Tagged(name, static_cast<int32_t>(random() % 20) - 3, std::to_string(i));
        records.push_back(r);
      }
      // Rounds 0, 5, 10 and so on feed records that are already sorted. For names this also
      // removes the duplicates, so fewer than n records may remain while BeginLoad is still told
      // n: the expected count need not be met. For dates, runs of equal dates remain, and loading
      // has to reverse each run just as single insertions do.
      if (round % 5 == 0) {  // a file already in order
        RecordCollection sorter(kind, CollectionRole::kCustomerTable);
        for (const auto& r : records) sorter.InsertCopy(r);
        records.clear();
        for (int32_t i = 0; i < sorter.ItemCount(); ++i) records.push_back(sorter.At(i));
      }
      RecordCollection one_by_one(kind, CollectionRole::kCustomerTable);
      RecordCollection bulk(kind, CollectionRole::kCustomerTable);
      // Outside a load InsertRecord places each record in order at once; between BeginLoad and
      // EndLoad the same call merely appends, and the order comes from EndLoad.
      for (const auto& r : records) one_by_one.InsertRecord(r.bytes);
      bulk.BeginLoad(n);
      for (const auto& r : records) bulk.InsertRecord(r.bytes);
      bulk.EndLoad();
      ASSERT_EQ(bulk.ItemCount(), one_by_one.ItemCount());
      for (int32_t i = 0; i < bulk.ItemCount(); ++i) {
        ASSERT_EQ(bulk.At(i).bytes, one_by_one.At(i).bytes) << "round " << round << " at " << i;
      }
    }
  }
}

TEST(RecordCollection, OverwriteOutOfOrderKeepsLookupsRight) {
  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  for (const char* n : {"Anton", "Berta", "Caesar", "Dora"}) table.InsertCopy(MakeRecord(n));
  // Zeppelin now stands before Berta, so the names are no longer in order and lookups by name may
  // not rely on binary search.
  table.Overwrite(0, MakeRecord("Zeppelin"));
  EXPECT_FALSE(table.ordered());
  // A binary search would find Berta, Caesar and Dora all less than Zeppelin and end past the last
  // record; only a scan reaches index 0.
  EXPECT_EQ(table.FindByName("zeppelin"), 0);
  EXPECT_EQ(table.FindByName("dora"), 3);
  table.Overwrite(1, MakeRecord("Bruno"));  // in place, without moving
  EXPECT_EQ(Names(table), (std::vector<std::string>{"Zeppelin", "Bruno", "Caesar", "Dora"}));
}

TEST(RecordCollection, SearchCustomerModes) {
  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  const struct {
    const char* name;
    const char* comment;
  } kRows[] = {{"Abel", "Termin im Mai"},
               {"Becker", "ruft an"},
               {"Mayer-Becker", "Mai-Termin"},
               {"Zoe", ""}};
  for (const auto& row : kRows) {
    CustomerRecord r = MakeRecord(row.name);
    r.SetComment(Comment(row.comment));
    table.InsertCopy(r);
  }
  struct {
    char field;
    bool prefix;
    const char* pattern;
    int32_t start;
    int32_t want;
  } const kCases[] = {
      {'N', true, "beck", 0, 1},    {'N', false, "beck", 2, 2}, {'n', false, "BECK", -5, 1},
      {'N', true, "beck", 2, -1},   {'K', false, "mai", 0, 0},  {'K', true, "mai", 0, 2},
      {'K', false, "termin", 1, 2}, {'N', false, "  ", 3, 3},   {'N', false, "xyz", 0, -1},
  };
  // The start index itself is searched: "beck" from 2 finds Mayer-Becker at 2, but with prefix set
  // it finds nothing there, as that name merely contains it. A start of -5 counts as 0. For the
  // comments, "mai" anywhere finds "Termin im Mai" at 0, while as a prefix it first fits
  // "Mai-Termin" at 2. Two blanks have an empty comparison form and so give back the start, 3.
  for (const auto& c : kCases) {
    EXPECT_EQ(table.SearchCustomer(c.field, c.prefix, c.pattern, c.start), c.want)
        << c.field << c.prefix << c.pattern << c.start;
  }
  RecordCollection empty(KeyKind::kName, CollectionRole::kCustomerTable);
  // An empty pattern returns the start without a look at the records, even past the end, so a
  // caller must check the result against ItemCount before using it as an index.
  EXPECT_EQ(empty.SearchCustomer('N', false, "", 4), 4);
  EXPECT_EQ(empty.SearchCustomer('N', false, "a", 0), -1);
}

// A list that refers to the table's records (as the check leaves its lists) shows the records it
// was given, before and after any change to either collection, and behaves as a list of its own
// copies from then on.
TEST(RecordCollection, AListReferringToTheTableKeepsItsRecordsWhateverChanges) {
  struct Case {
    const char* what;
    std::function<void(RecordCollection& table, RecordCollection& list)> change;
    std::vector<std::string> list_after;
    bool still_refers;  // only the touched records were copied
  };
  // The list's comments in date order 2, 5, 9, belonging to Berta, Caesar and Anton.
  const std::vector<std::string> kGiven = {"early", "late", "later"};
  const Case kCases[] = {
      {"nothing", [](RecordCollection&, RecordCollection&) {}, kGiven, true},
      {"table overwritten",
       [](RecordCollection& t, RecordCollection&) { t.Overwrite(2, Tagged("Caesar", 1, "new")); },
       kGiven, true},
      {"table overwritten where the list has no entry",
       [](RecordCollection& t, RecordCollection&) { t.Overwrite(3, Tagged("Dora", 1, "new")); },
       kGiven, true},
      {"table inserted into",
       [](RecordCollection& t, RecordCollection&) { t.InsertCopy(Tagged("Aaron", 1, "new")); },
       kGiven, true},
      {"table inserted into, then overwritten at a record that moved",
       [](RecordCollection& t, RecordCollection&) {
         // Bert sorts before Berta and takes index 1, so Berta, Caesar and Dora move to 2, 3 and
         // 4. The list's entries must follow from 1, 2, 0 to 2, 3, 0; otherwise overwriting index
         // 3 would change Caesar's entry without keeping the old record for the list.
         t.InsertCopy(Tagged("Bert", 1, "new"));
         t.Overwrite(3, Tagged("Caesar", 1, "table"));
         t.Overwrite(4, Tagged("Dora", 1, "table"));
       },
       kGiven, true},
      {"table deleted from", [](RecordCollection& t, RecordCollection&) { t.DeleteAt(1); }, kGiven,
       true},
      {"table deleted from where the list has no entry, then overwritten",
       [](RecordCollection& t, RecordCollection&) {
         // Dora's deletion touches no entry. Deleting Anton gives the entry "later" its own copy
         // and moves the other two from 1 and 2 to 0 and 1, so the overwrite at 1 hits Caesar and
         // must copy "late" first.
         t.DeleteAt(3);
         t.DeleteAt(0);
         t.Overwrite(1, Tagged("Caesar", 1, "table"));
       },
       kGiven, true},
      {"table freed", [](RecordCollection& t, RecordCollection&) { t.FreeAll(); }, kGiven, false},
      {"table reloaded",
       [](RecordCollection& t, RecordCollection&) {
         // The load goes into a table that already has records. They may all move, so the list
         // takes copies of its records and stops referring.
         t.BeginLoad(1);
         t.InsertRecord(Tagged("Aaron", 1, "new").bytes);
         t.EndLoad();
       },
       kGiven, false},
      {"list deleted from",
       [](RecordCollection&, RecordCollection& l) { l.DeleteAt(0); },
       {"late", "later"},
       true},
      {"list inserted into",
       [](RecordCollection&, RecordCollection& l) { l.InsertCopy(Tagged("Emil", 6, "new")); },
       {"early", "late", "new", "later"},
       true},
      {"list overwritten",
       [](RecordCollection&, RecordCollection& l) { l.Overwrite(1, Tagged("Emil", 6, "new")); },
       {"early", "new", "later"},
       true},
      {"list overwritten twice, then the table at the same customer",
       [](RecordCollection& t, RecordCollection& l) {
         // The first overwrite turns the entry into the list's own copy and the second changes
         // that copy. The entry no longer stands for the table's record 2, so the table's
         // overwrite must not reach it.
         l.Overwrite(1, Tagged("Caesar", 5, "first"));
         l.Overwrite(1, Tagged("Caesar", 5, "second"));
         t.Overwrite(2, Tagged("Caesar", 5, "table"));
       },
       {"early", "second", "later"},
       true},
      {"an own copy deleted and its place taken by the next insertion",
       [](RecordCollection&, RecordCollection& l) {
         // Date 1 puts Emil at index 0, before Berta's 2, so the deletion removes an own copy and
         // not a reference. Fritz with date 7 then goes between Caesar's 5 and Anton's 9.
         l.InsertCopy(Tagged("Emil", 1, "gone"));
         l.DeleteAt(0);
         l.InsertCopy(Tagged("Fritz", 7, "new"));
       },
       {"early", "late", "new", "later"},
       true},
      {"list freed", [](RecordCollection&, RecordCollection& l) { l.FreeAll(); }, {}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
    table.InsertCopy(Tagged("Anton", 9, "later"));
    table.InsertCopy(Tagged("Berta", 2, "early"));
    table.InsertCopy(Tagged("Caesar", 5, "late"));
    table.InsertCopy(Tagged("Dora", 0, "not due"));
    RecordCollection list(KeyKind::kNextAppointment, CollectionRole::kDueList);
    // The table stands in name order: Anton 0, Berta 1, Caesar 2, Dora 3. ReferTo does not sort,
    // so the indexes are given in the list's date order.
    list.ReferTo(table, {1, 2, 0});
    EXPECT_TRUE(list.refers());
    EXPECT_EQ(Comments(list), kGiven);
    EXPECT_EQ(list.FindByName("caesar"), 1);
    c.change(table, list);
    EXPECT_EQ(Comments(list), c.list_after);
    EXPECT_EQ(list.refers(), c.still_refers);
    // Whatever changed, the list is the list of its records from now on.
    table.FreeAll();
    EXPECT_EQ(Comments(list), c.list_after);
    EXPECT_FALSE(list.refers());
  }
  // A table that goes away first leaves the list its copies.
  RecordCollection list(KeyKind::kNextAppointment, CollectionRole::kDueList);
  {
    // The list is declared outside this block, so the table's destructor runs while the list still
    // refers to it.
    RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
    table.InsertCopy(Tagged("Anton", 9, "kept"));
    list.ReferTo(table, {0});
  }
  EXPECT_EQ(Comments(list), std::vector<std::string>{"kept"});
}

// The check leaves three lists referring to the table, and the due-list windows change the table
// and the lists in any order: the lists must read as lists of their own copies, changed the
// same way, would.
TEST(RecordCollection, ListsReferringToTheTableMatchListsOfTheirOwnCopies) {
  std::mt19937 random(7);
  auto fill = [](RecordCollection& table) {
    for (int i = 0; i < 40; ++i) {
      table.InsertCopy(Tagged("Kunde " + std::to_string(i), 1 + i % 9, std::to_string(i)));
    }
  };
  // Both tables get the same changes, but lists refer to just one of them; comparing the two shows
  // that having referrers does not alter the table itself.
  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  RecordCollection alone_table(KeyKind::kName, CollectionRole::kCustomerTable);
  fill(table);
  fill(alone_table);
  // Declared after the table, the lists are destroyed before it. One is ordered by date and one by
  // name, so both kinds of placing run against a source that changes.
  RecordCollection lists[] = {{KeyKind::kNextAppointment, CollectionRole::kDueList},
                              {KeyKind::kName, CollectionRole::kDueList}};
  RecordCollection alone[] = {{KeyKind::kNextAppointment, CollectionRole::kDueList},
                              {KeyKind::kName, CollectionRole::kDueList}};
  std::vector<int32_t> by_date;
  std::vector<int32_t> by_name;
  for (int32_t i = 0; i < table.ItemCount(); ++i) {
    // Indexes that leave 2 on division by 3 go into neither list, so changes to the table also hit
    // records that no list refers to.
    if (i % 3 == 0) by_name.push_back(i);
    if (i % 3 == 1) by_date.push_back(i);
  }
  for (int list = 0; list < 2; ++list) {
    for (int32_t i : list == 0 ? by_date : by_name) alone[list].InsertCopy(table.At(i));
    // The referring list takes the same members in the plain list's order.
    std::vector<int32_t> members;
    // Names are unique in the table, so FindByName leads each entry back to its index. Taking the
    // order from the plain list also settles equal dates, where the later insertion stands first.
    for (int32_t k = 0; k < alone[list].ItemCount(); ++k) {
      members.push_back(table.FindByName(alone[list].At(k).GetName().view()));
    }
    lists[list].ReferTo(table, members);
  }
  auto same = [&](int step) {
    for (int list = 0; list < 2; ++list) {
      EXPECT_EQ(Comments(lists[list]), Comments(alone[list])) << "step " << step;
      EXPECT_EQ(Names(lists[list]), Names(alone[list])) << "step " << step;
    }
    EXPECT_EQ(Comments(table), Comments(alone_table)) << "step " << step;
  };
  // Compares once before any change, so that a difference in the setup is not blamed on the first
  // step.
  same(-1);
  for (int step = 0; step < 400; ++step) {
    const int list = static_cast<int>(random() % 2);
    const std::string tag = "step " + std::to_string(step);
    switch (random() % 6) {
      case 4: {  // the table gains a customer, which moves those after it
        // The step number makes the name new to the table, so the insertion is not refused as a
        // duplicate.
        const CustomerRecord r = Tagged("Kunde " + std::to_string(step) + "b", 1 + step % 9, tag);
        table.InsertCopy(r);
        alone_table.InsertCopy(r);
        break;
      }
      case 5:  // the table loses a customer, which a list may hold
        // The last record is never deleted: overwriting a customer takes a random number modulo
        // ItemCount without checking for zero.
        if (table.ItemCount() > 1) {
          const int32_t i = static_cast<int32_t>(random() % table.ItemCount());
          table.DeleteAt(i);
          alone_table.DeleteAt(i);
        }
        break;
      case 0: {  // the table overwrites a customer, keeping the name
        const int32_t i = static_cast<int32_t>(random() % table.ItemCount());
        // Keeping the name keeps the table in strict order. The date may change, yet a list
        // holding this customer must go on showing the old record, and so its own date order stays
        // valid.
        const CustomerRecord r = Tagged(table.At(i).GetName().view(), 1 + step % 9, tag);
        table.Overwrite(i, r);
        alone_table.Overwrite(i, r);
        break;
      }
      case 1:  // a list loses an entry
        // The lists, unlike the table, may run empty, and the modulo below would then divide by
        // zero.
        if (lists[list].ItemCount() > 0) {
          const int32_t k = static_cast<int32_t>(random() % lists[list].ItemCount());
          lists[list].DeleteAt(k);
          alone[list].DeleteAt(k);
        }
        break;
      case 2: {  // a list gains an entry
        const CustomerRecord r = Tagged("Neu " + std::to_string(step), 1 + step % 9, tag);
        lists[list].InsertCopy(r);
        alone[list].InsertCopy(r);
        break;
      }
      default:  // a list overwrites an entry
        if (lists[list].ItemCount() > 0) {
          const int32_t k = static_cast<int32_t>(random() % lists[list].ItemCount());
          // Name and date are read back from the entry, so its key stays the same and the
          // overwrite cannot put the list out of order; only the tag changes.
          const CustomerRecord r =
              Tagged(lists[list].At(k).GetName().view(), lists[list].At(k).NextAppointment(), tag);
          lists[list].Overwrite(k, r);
          alone[list].Overwrite(k, r);
        }
        break;
    }
    same(step);
    // Once the collections differ, later steps would mostly repeat the same difference, so the
    // first failing step ends the run.
    if (HasFailure()) break;
  }
  // After 400 changes of single records both lists must still refer to the table: such a change
  // may copy the records it touches, but not cut the tie.
  EXPECT_TRUE(lists[0].refers());
  EXPECT_TRUE(lists[1].refers());
  // Only a new load of the table gives the lists copies of all their records.
  table.BeginLoad(1);
  table.InsertRecord(Tagged("Aaron", 1, "moves them all").bytes);
  table.EndLoad();
  alone_table.BeginLoad(1);
  alone_table.InsertRecord(Tagged("Aaron", 1, "moves them all").bytes);
  alone_table.EndLoad();
  EXPECT_FALSE(lists[0].refers());
  EXPECT_FALSE(lists[1].refers());
  same(400);
}

TEST(RecordCollection, DeleteAndFreeAll) {
  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  for (const char* n : {"A", "B", "C"}) table.InsertCopy(MakeRecord(n));
  // The insertions have set the mark; clearing it lets the next check show that DeleteAt sets it
  // by itself.
  table.set_modified(false);
  table.DeleteAt(1);
  EXPECT_TRUE(table.modified());
  EXPECT_EQ(Names(table), (std::vector<std::string>{"A", "C"}));
  table.FreeAll();
  EXPECT_EQ(table.ItemCount(), 0);
}

// The peak of resident memory since the last ResetPeakMemory, in bytes; -1 when the system
// does not tell it.
long long PeakMemory() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The line must begin with the label. The figure after it is in kilobytes; atoll skips the
    // blanks before it and stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
  }
  return -1;
}
bool ResetPeakMemory() {
  // Writing 5 here makes Linux set the peak back to the memory resident now.
  FILE* refs = std::fopen("/proc/self/clear_refs", "w");
  if (refs == nullptr) return false;
  const bool done = std::fputs("5", refs) >= 0;
  // The text is buffered, so a refused write may not show before fclose; both results count, and
  // the file is closed either way.
  return std::fclose(refs) == 0 && done;
}

// A table loaded full, as a start loads the customer file, takes its first new customer
// without holding its records twice: the store's memory grows, the records stay in place.
TEST(RecordCollection, TheFirstInsertAfterALoadKeepsTheTableOnceInMemory) {
  constexpr int32_t kCount = 200000;  // 35 MB
  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  table.BeginLoad(kCount);
  // The records are written straight into the store's memory and do not count as part of the
  // collection until TakeAppended.
  const std::span<uint8_t> room = table.AppendRoom(kCount, CustomerRecord::kSize);
  ASSERT_EQ(room.size(), size_t{kCount} * CustomerRecord::kSize);
  for (int32_t i = 0; i < kCount; ++i) {
    char name[16];
    // Seven digits with leading zeros make name order the same as number order, so the load meets
    // its records already sorted.
    std::snprintf(name, sizeof name, "K%07d", i);
    const CustomerRecord r = Tagged(name, i % 50, std::to_string(i));
    std::memcpy(room.data() + size_t{static_cast<size_t>(i)} * CustomerRecord::kSize, r.bytes.data(),
                CustomerRecord::kSize);
  }
  table.TakeAppended(kCount);
  table.EndLoad();
  // The peak is reset after the load, so what loading itself needed does not hide the growth
  // measured below.
  if (!ResetPeakMemory() || PeakMemory() < 0) GTEST_SKIP() << "no peak memory figures";
  const long long before = PeakMemory();
  // A goes to the very front, so all 200000 records move up by one, within the store's own memory.
  ASSERT_TRUE(table.InsertCopy(Tagged("A", 3, "new")));
  ASSERT_TRUE(table.InsertCopy(Tagged("K0100000x", 3, "second")));
  const long long table_bytes = static_cast<long long>(kCount) * CustomerRecord::kSize;
  // A second copy of the table would raise the peak by about table_bytes; a quarter of that leaves
  // room for small allocations but not for a copy.
  EXPECT_LT(PeakMemory() - before, table_bytes / 4);
  ASSERT_EQ(table.ItemCount(), kCount + 2);
  EXPECT_EQ(table.At(0).GetComment().str(), "new");
  EXPECT_EQ(table.At(1).GetComment().str(), "0");
  // A at the front shifts K0100000 from 100000 to 100001. K0100000x sorts directly after it, at
  // 100002, and pushes the rest one place further, so the last record stands at kCount + 1.
  EXPECT_EQ(table.At(100001).GetComment().str(), "100000");
  EXPECT_EQ(table.At(100002).GetComment().str(), "second");
  EXPECT_EQ(table.At(kCount + 1).GetComment().str(), std::to_string(kCount - 1));
}

}  // namespace
}  // namespace customers
