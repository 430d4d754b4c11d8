// The orders the fast paths of loading and checking must keep: names in comparison-form order
// whatever their spelling and length, loads into collections that already hold records, and the
// date order of the check's lists for close and for widely spread dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "customers/appointment_check.h"
#include "customers/record_collection.h"
#include "customers/test_database.h"
#include "divers/text_helpers.h"

namespace customers {
namespace {

std::vector<std::string> AllBytes(const RecordCollection& coll) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < coll.ItemCount(); ++i) {
    out.emplace_back(reinterpret_cast<const char*>(coll.At(i).bytes.data()), CustomerRecord::kSize);
  }
  return out;
}

TEST(CollectionOrder, NamesSortByTheirWholeComparisonFormAcrossTheInlineKey) {
  // Umlauts and sharp s become two letters, blanks and punctuation vanish: names of up to 40
  // characters give forms of 0 to 80 bytes that end on either side of the 24 bytes the sort of
  // a file out of order takes from each name, often with equal beginnings.
  const char* const kPieces[] = {"\x8E", "\xE1", "a", "A", "-", " ", "\x9A", "b", "\x84"};
  std::mt19937 random(11);
  std::vector<CustomerRecord> records;
  for (int i = 0; i < 600; ++i) {
    std::string name = i % 2 ? std::string(11, '\x8E') : std::string();
    const int pieces = static_cast<int>(random() % 30);
    for (int p = 0; p < pieces && name.size() < 40; ++p) name += kPieces[random() % 9];
    records.push_back(MakeRecord(name.substr(0, 40), static_cast<int32_t>(i)));
  }
  RecordCollection one_by_one(KeyKind::kName, false);
  for (const auto& r : records) one_by_one.InsertCopy(r);
  RecordCollection bulk(KeyKind::kName, false);
  bulk.BeginLoad(static_cast<int32_t>(records.size()));
  for (const auto& r : records) bulk.InsertRecord(r.bytes);
  bulk.EndLoad();
  EXPECT_EQ(AllBytes(bulk), AllBytes(one_by_one));

  // Strictly ascending in comparison form, one record per form, each found by its name.
  std::vector<std::string> forms;
  for (const auto& r : records) forms.push_back(divers::ComparisonForm(r.GetName().view()).str());
  std::sort(forms.begin(), forms.end());
  forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
  ASSERT_EQ(bulk.ItemCount(), static_cast<int32_t>(forms.size()));
  for (int32_t i = 0; i < bulk.ItemCount(); ++i) {
    EXPECT_EQ(divers::ComparisonForm(bulk.At(i).GetName().view()).str(), forms[i]) << i;
    EXPECT_EQ(bulk.FindByName(bulk.At(i).GetName().view()), i);
  }
}

// A load compares each record with the one before it from the first byte where their names
// differ: the order it sees must be that of the whole comparison forms, wherever the stored
// bytes begin to differ.
TEST(CollectionOrder, ALoadSeesTheOrderOfTheFormsNotOfTheStoredBytes) {
  const std::string stem = "Gesellschaft fuer Datentechnik ";  // longer than a word
  struct {
    std::vector<std::string> file;
    std::vector<std::string> loaded;
  } const kCases[] = {
      {{"Mueller", "\x81ller"}, {"Mueller", "\x81ller"}},  // "ü" sorts as "UE"
      {{"M\x81ller", "Mueller"}, {"M\x81ller"}},           // the same form: the first stays
      {{"Mueller B", "M\x81ller A"}, {"M\x81ller A", "Mueller B"}},
      {{"a-b", "ab"}, {"a-b"}},  // punctuation does not count
      {{"ab", "a-c"}, {"ab", "a-c"}},
      {{"a-c", "ab"}, {"ab", "a-c"}},
      {{"abc", "ab"}, {"ab", "abc"}},  // a shorter form first
      {{"ab", "ab "}, {"ab"}},
      {{stem + "f\x81r X", stem + "fuerY"}, {stem + "f\x81r X", stem + "fuerY"}},
      {{stem + "fuerY", stem + "f\x81r X"}, {stem + "f\x81r X", stem + "fuerY"}},
      {{stem + "\xE1", stem + "ss"}, {stem + "\xE1"}},  // "ß" is "SS"
      {{"Zoe", "abel"}, {"abel", "Zoe"}},               // lower case is upper case
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file[0] + " / " + c.file[1]);
    RecordCollection bulk(KeyKind::kName, false);
    bulk.BeginLoad(2);
    for (const std::string& name : c.file) bulk.InsertRecord(MakeRecord(name).bytes);
    bulk.EndLoad();
    EXPECT_EQ(Names(bulk), c.loaded);
  }
}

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
    RecordCollection one_by_one(c.kind, false);
    RecordCollection bulk(c.kind, false);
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
    const std::vector<std::string> dunning = AllBytes(DunningList());
    const std::vector<std::string> reminders = AllBytes(ReminderList());
    EXPECT_GT(dunning.size(), 100u);
    DunningList().FreeAll();
    ReminderList().FreeAll();
    NoticeList().FreeAll();
    for (int32_t i = 0; i < CustomerTable().ItemCount(); ++i) {
      const CustomerRecord copy = CustomerTable().At(i);
      db.check.Reclassify(copy, copy, nullptr, nullptr);
    }
    EXPECT_EQ(AllBytes(DunningList()), dunning);
    EXPECT_EQ(AllBytes(ReminderList()), reminders);
    CloseDatabase();
  }
}

}  // namespace
}  // namespace customers
