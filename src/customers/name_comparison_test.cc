// Stored names compared in comparison form, as a table's inserts, look-ups and loads see them.
#include "customers/name_comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/record_collection.h"
#include "testing/test_database.h"
#include "platform/cp437.h"

namespace customers {
namespace {

TEST(NameComparison, NamesEqualInComparisonFormAreRefused) {
  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  EXPECT_TRUE(table.InsertCopy(MakeRecord(platform::Cp("Müller"))));
  EXPECT_FALSE(table.InsertCopy(MakeRecord("MUELLER")));
  EXPECT_FALSE(table.InsertCopy(MakeRecord("m-u-e-l-l-e-r")));
  EXPECT_TRUE(table.InsertCopy(MakeRecord("Mueller2")));
  EXPECT_EQ(table.ItemCount(), 2);
}

TEST(NameComparison, LongNamesWithEqualBeginningsSortByTheirWholeForm) {
  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  const std::string stem = "Gesellschaft fuer Datenverarb ";  // 27 comparison bytes
  for (const char* tail : {"Sued", "Nord", "Nord GmbH", "Ost"}) {
    table.InsertCopy(MakeRecord(stem + tail));
  }
  EXPECT_FALSE(table.InsertCopy(MakeRecord(stem + "NORD")));
  EXPECT_EQ(Names(table), (std::vector<std::string>{stem + "Nord", stem + "Nord GmbH", stem + "Ost",
                                                    stem + "Sued"}));
  EXPECT_EQ(table.FindByName(stem + "ost"), 2);
  EXPECT_EQ(table.FindByName(stem + "os"), -1);
}

// A load compares each record with the one before it from the first byte where their names
// differ: the order it sees must be that of the whole comparison forms, wherever the stored
// bytes begin to differ.
TEST(NameComparison, ALoadSeesTheOrderOfTheFormsNotOfTheStoredBytes) {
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
    RecordCollection bulk(KeyKind::kName, CollectionRole::kCustomerTable);
    bulk.BeginLoad(2);
    for (const std::string& name : c.file) bulk.InsertRecord(MakeRecord(name).bytes);
    bulk.EndLoad();
    EXPECT_EQ(Names(bulk), c.loaded);
  }
}

}  // namespace
}  // namespace customers
