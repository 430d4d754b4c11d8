// The orders the fast paths of loading and checking must keep: a customer file in any order
// loaded through the record files, loads into collections that already hold records, and the
// date order of the check's lists for close and for widely spread dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "customers/appointment_check.h"
#include "customers/record_collection.h"
#include "divers/text_helpers.h"
#include "testing/record_bytes.h"
#include "testing/test_database.h"

namespace customers {
namespace {

TEST(CollectionOrder, ALoadIntoACollectionThatHoldsRecordsMatchesInsertingOneByOne) {
  struct {
    KeyKind kind;
    std::vector<std::pair<const char*, int32_t>> before, loaded;
  } kCases[] = {
      {KeyKind::kName, {{"Berta", 0}, {"Dora", 0}}, {{"Emil", 0}, {"Fritz", 0}}},  // in order
      {KeyKind::kName, {{"Berta", 0}, {"Dora", 0}}, {{"Anton", 0}, {"Caesar", 0}}},
      {KeyKind::kName, {{"Berta", 0}, {"Dora", 0}}, {{"dora", 0}, {"Emil", 0}}},  // taken name
      {KeyKind::kNextAppointment, {{"a", 1}, {"b", 5}}, {{"c", 5}, {"d", 9}}},    // equal dates
      {KeyKind::kNextAppointment, {{"a", 1}, {"b", 5}}, {{"c", 7}, {"d", 0}}},
  };
  for (const auto& c : kCases) {
    RecordCollection one_by_one(c.kind, CollectionRole::kCustomerTable);
    RecordCollection bulk(c.kind, CollectionRole::kCustomerTable);
    for (const auto& [name, date] : c.before) {
      one_by_one.InsertCopy(MakeRecord(name, date));
      bulk.InsertCopy(MakeRecord(name, date));
    }
    bulk.BeginLoad(static_cast<int32_t>(c.loaded.size()));
    for (const auto& [name, date] : c.loaded) {
      one_by_one.InsertRecord(MakeRecord(name, date).bytes);
      bulk.InsertRecord(MakeRecord(name, date).bytes);
    }
    bulk.EndLoad();
    EXPECT_EQ(Names(bulk), Names(one_by_one)) << c.loaded[0].first;
  }
}

// A customer file written by another program or imported may hold its customers in any order.
// Loaded through the record files, it gives what the customers in name order give; of a name
// taken twice in comparison form the record read first stays; a date-ordered list puts the
// later of equal dates first, as always.
TEST(CollectionOrder, AFileInAnyOrderLoadsLikeTheSameCustomersInOrder) {
  // Names whose forms end on either side of the 24 bytes the sort takes from each, many of them
  // with long equal beginnings, spelt with umlauts, sharp s, blanks and punctuation.
  const char* const kStems[] = {"M\x81ller ",
                                "Mueller-",
                                "Gesellschaft f\x81r Datentechnik ",
                                "Stra\xE1"
                                "enbau ",
                                "a",
                                "Zoe ",
                                "\x8E"
                                "rger & Co. ",
                                "",
                                "Gesellschaft fuer Datentechnik-"};
  std::mt19937 random(3);
  std::vector<CustomerRecord> customers;
  std::set<std::string> forms;
  for (int i = 0; customers.size() < 3000; ++i) {
    const std::string name =
        (kStems[random() % 9] + std::to_string(random() % (i % 2 ? 100 : 100000))).substr(0, 40);
    CustomerRecord r = MakeRecord(name, 728000 + static_cast<int32_t>(random() % 40));
    r.SetComment(Comment("Nr. " + std::to_string(i)));
    if (forms.insert(FormOf(r)).second) customers.push_back(r);
  }
  // The same names again in other spellings, each with a record of its own.
  std::vector<CustomerRecord> with_repeats = customers;
  const char* const kRepeats[] = {"M\x81ller", "MUELLER", "mueller", "M\x81-ller",
                                  "...",       "- -",     ""};
  for (const char* name : kRepeats) with_repeats.push_back(MakeRecord(name, 728001));
  for (int i = 0; i < 100; ++i) {  // more spellings of one name than a small sort takes
    std::string name = "Z";
    name.append(i % 5, ' ').append(i % 2 ? "z" : "Z").append(i / 5 % 4, '.');
    with_repeats.push_back(MakeRecord(name, 728000 + i % 3));
  }
  for (size_t i = 0; i < customers.size(); i += 7) {
    CustomerRecord r = customers[i];
    r.SetName(Name(divers::UpperCase(r.GetName().view()).str() + " "));
    r.SetComment(Comment("wieder " + std::to_string(i)));
    with_repeats.push_back(r);
  }

  auto by_name = [](std::vector<CustomerRecord>& file) {
    std::stable_sort(file.begin(), file.end(),
                     [](const auto& a, const auto& b) { return FormOf(a) < FormOf(b); });
  };
  struct {
    const char* order;
    std::function<void(std::vector<CustomerRecord>&)> arrange;
  } const kOrders[] = {
      {"in name order", by_name},
      {"reversed",
       [&](std::vector<CustomerRecord>& file) {
         by_name(file);
         std::reverse(file.begin(), file.end());
       }},
      {"shuffled",
       [](std::vector<CustomerRecord>& file) {
         std::mt19937 shuffle(9);
         std::shuffle(file.begin(), file.end(), shuffle);
       }},
  };
  TestDatabase db;
  auto load = [&](const std::vector<CustomerRecord>& file) {
    db.fs.SetFile(TestDatabase::Path(kCustomerPart), FileImage(kCustomerPart, {77, 7}, file));
    db.fs.SetFile(TestDatabase::Path(kDunningPart), FileImage(kDunningPart, {77, 7}, file));
    db.Open();
  };
  std::vector<CustomerRecord> in_order = customers;
  by_name(in_order);
  load(in_order);
  const std::vector<std::string> loaded_in_order = AllBytes(db.CustomerTable());
  EXPECT_EQ(loaded_in_order, AllBytes(in_order));
  CloseDatabase(db.database);

  for (const auto& o : kOrders) {
    for (const std::vector<CustomerRecord>* set : {&customers, &with_repeats}) {
      SCOPED_TRACE(std::string(o.order) + (set == &customers ? "" : ", with names repeated"));
      std::vector<CustomerRecord> file = *set;
      o.arrange(file);
      // The first record of each name as the file holds them, in the order of the forms; all
      // records by date, the later of equal dates first.
      std::map<std::string, CustomerRecord> first_of_name;
      for (const CustomerRecord& r : file) first_of_name.emplace(FormOf(r), r);
      std::vector<CustomerRecord> table;
      for (const auto& [form, r] : first_of_name) table.push_back(r);
      std::vector<CustomerRecord> list(file.rbegin(), file.rend());
      std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.NextAppointment() < b.NextAppointment();
      });

      load(file);
      EXPECT_EQ(AllBytes(db.CustomerTable()), AllBytes(table));
      if (set == &customers) {
        EXPECT_EQ(AllBytes(db.CustomerTable()), loaded_in_order);
      }
      EXPECT_EQ(AllBytes(db.DunningList()), AllBytes(list));
      CloseDatabase(db.database);
    }
  }
}

TEST(CollectionOrder, TheCheckOrdersCloseAndWidelySpreadDatesLikeReclassifying) {
  TestDatabase db;
  const dates::DayNumber today = db.today.Number();
  // Dates far in the past are dunning notices whatever their spread; the spread decides how the
  // list is put in order, so both ways are compared with reclassifying one customer at a time.
  struct {
    const char* spread;
    std::function<int32_t(std::mt19937&)> date;
  } kCases[] = {
      {"many customers on few dates",
       [today](std::mt19937& r) { return today - 40 + static_cast<int32_t>(r() % 50); }},
      {"dates all over the range",
       [today](std::mt19937& r) {
         const int32_t kEdges[] = {INT32_MIN, INT32_MIN + 1, -5, 0, 1};
         return r() % 4 == 0 ? kEdges[r() % 5]
                             : today - 3 - static_cast<int32_t>(r() % 1000000000u);
       }},
      {"two far clusters",
       [today](std::mt19937& r) {
         return (r() % 2 ? today - 100000 : today) - static_cast<int32_t>(r() % 5);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.spread);
    std::mt19937 random(5);
    std::vector<CustomerRecord> records;
    for (int i = 0; i < 500; ++i) {
      records.push_back(MakeRecord("Kunde " + std::to_string(1000 + i), c.date(random),
                                   i % 7 == 0 ? kInWork : kScheduled, today - i % 3));
    }
    db.fs.SetFile(TestDatabase::Path(kCustomerPart), FileImage(kCustomerPart, {77, 7}, records));
    db.Open();
    db.check.RunCheck();
    const std::vector<std::string> dunning = AllBytes(db.DunningList());
    const std::vector<std::string> reminders = AllBytes(db.ReminderList());
    EXPECT_GT(dunning.size(), 100u);
    db.DunningList().FreeAll();
    db.ReminderList().FreeAll();
    db.NoticeList().FreeAll();
    for (int32_t i = 0; i < db.CustomerTable().ItemCount(); ++i) {
      const CustomerRecord copy = db.CustomerTable().At(i);
      db.check.Reclassify(copy, copy, nullptr, nullptr);
    }
    EXPECT_EQ(AllBytes(db.DunningList()), dunning);
    EXPECT_EQ(AllBytes(db.ReminderList()), reminders);
    CloseDatabase(db.database);
  }
}

}  // namespace
}  // namespace customers
