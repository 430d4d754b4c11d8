// The order by name a load works out for a customer file out of order, on one thread and on
// several: that of the whole comparison forms, one record per form, the first one read kept.
#include "customers/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "customers/record_collection.h"
#include "divers/text_helpers.h"
#include "testing/record_bytes.h"
#include "testing/test_database.h"

namespace customers {
namespace {

// A load of file into a table keeps the first record read of each comparison form, in the
// forms' order.
void ExpectLoadKeepsTheFirstOfEachForm(const std::vector<CustomerRecord>& file) {
  std::map<std::string, CustomerRecord> first_of_name;
  for (const CustomerRecord& r : file) first_of_name.emplace(FormOf(r), r);
  std::vector<CustomerRecord> model;
  for (const auto& [form, r] : first_of_name) model.push_back(r);

  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  table.BeginLoad(static_cast<int32_t>(file.size()));
  for (const CustomerRecord& r : file) table.InsertRecord(r.bytes);
  table.EndLoad();
  ASSERT_EQ(table.ItemCount(), static_cast<int32_t>(model.size()));
  EXPECT_TRUE(AllBytes(table) == AllBytes(model));
}

TEST(NameOrder, NamesSortByTheirWholeComparisonFormAcrossTheInlineKey) {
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
  RecordCollection one_by_one(KeyKind::kName, CollectionRole::kCustomerTable);
  for (const auto& r : records) one_by_one.InsertCopy(r);
  RecordCollection bulk(KeyKind::kName, CollectionRole::kCustomerTable);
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

// A file large enough that its load shares the sort and the moves out over several threads
// gives the same table as a model: names with long equal beginnings, names that differ only
// after the first 24 bytes of their forms, and names taken several times in other spellings.
TEST(NameOrder, ALargeFileOutOfOrderLoadsLikeAModel) {
  const std::string kLong = "Gesellschaft f\x81r Datentechnik und Stra\xE1";  // form of 46 bytes
  const char* const kStems[] = {"M\x81ller & Partner ", "Mueller-Partner ", "Schneider ", "a", ""};
  std::mt19937 random(17);
  std::vector<CustomerRecord> file;
  for (int i = 0; i < 60000; ++i) {
    const unsigned kind = random() % 4;
    std::string name = kind == 0   ? kLong + std::to_string(random() % 5000)
                       : kind == 1 ? kStems[random() % 5] + std::to_string(random() % 40000)
                       : kind == 2
                           ? std::string(kStems[random() % 5]) + "ab" + std::to_string(i % 7)
                           : std::to_string(random() % 100000);
    if (random() % 5 == 0) name = divers::UpperCase(name).str() + " .";  // the same form
    CustomerRecord r = MakeRecord(name.substr(0, 40), 728000 + static_cast<int32_t>(i % 50));
    r.SetComment(Comment("Nr. " + std::to_string(i)));
    file.push_back(r);
  }
  ExpectLoadKeepsTheFirstOfEachForm(file);
}

// Names that all begin alike and then agree again for a while after one differing letter: the
// sort takes the bytes after a shared beginning eight at a time, and those that agree in all
// eight must still be sorted by the bytes after them, wherever the eight fall against the 24
// inline bytes. Among them names whose forms end inside those eight, and forms spelled in
// several ways, of which the first read is kept.
TEST(NameOrder, NamesThatAgreeAgainAfterADifferingLetterSortByTheBytesAfterThat) {
  struct Family {
    const char* stem;   // its form's length puts the differing letter at a byte of the key
    const char* again;  // seven form bytes all names of the family share after that letter
  };
  const Family kFamilies[] = {
      {"Qu", "GGGGGGG"},                    // letter at form byte 2, inside the first word
      {"Quelle Vertrieb", "HHH-HHHH"},      // at byte 14, eight bytes across two words
      {"Quelle Vertrieb Nord", "JJJJJJJ"},  // at byte 18: the eight reach past the inline 24
      {"Quelle Vertrieb S\x81"
       "d Osten",
       "K KKKKKK"},  // at 23, the last inline byte
  };
  std::mt19937 random(23);
  std::vector<CustomerRecord> file;
  int n = 0;
  for (const Family& family : kFamilies) {
    for (const char x : std::string("AB")) {
      for (int y = 0; y < 12; ++y) {
        for (int z = 0; z < 12; ++z) {
          std::string name = std::string(family.stem) + x;
          name += z == 0 ? std::string(family.again).substr(0, y % 7)  // ends inside the eight
                         : family.again + std::string{char('a' + y), char('A' + z)};
          if (random() % 3 == 0) name = divers::UpperCase(name).str() + " .";  // the same form
          CustomerRecord r = MakeRecord(name, 728000 + n % 40);
          r.SetComment(Comment("Nr. " + std::to_string(n++)));
          file.push_back(r);
        }
      }
    }
  }
  // Other customers make the file large enough that the sort gives such a family to one thread
  // whole, however many there are.
  for (int i = 0; i < 50000; ++i) {
    CustomerRecord r = MakeRecord("Zeile " + std::to_string(i), 728000 + i % 40);
    file.push_back(r);
  }
  std::shuffle(file.begin(), file.end(), random);
  ExpectLoadKeepsTheFirstOfEachForm(file);
}

}  // namespace
}  // namespace customers
