// The search of a pattern in the comparison form of names and comments, as the search of a
// customer runs it: wherever the form holds the pattern, whatever the spelling of the field.
#include "customers/form_pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "customers/record_collection.h"
#include "testing/test_database.h"
#include "divers/text_helpers.h"
#include "platform/cp437.h"

namespace customers {
namespace {

// Where the pattern stands in the form of a field: across a spelled-out umlaut or "ß", starting
// in its second half, with characters the form drops inside the field or the pattern, with
// accents, and at the ends of a long field.
TEST(FormPattern, SearchFindsThePatternWhereverTheFormHasIt) {
  struct Case {
    const char* field;  // UTF-8, stored in CP437
    const char* pattern;
    bool prefix;
    bool found;
  } const kCases[] = {
      {"Bär", "aer", false, true},        {"Bär", "BAE", true, true},
      {"Bär", "er", false, true},         {"Bär", "e", false, true},  // the second half alone
      {"Bär", "er", true, false},         {"Bär", "b a-e", true, true},
      {"Ärger", "aerg", true, true},      {"Ärger", "ERGER", false, true},
      {"Ärger", "Ärg", true, true},       {"Aerger", "Ärger", true, true},
      {"Straße", "ss", false, true},      {"Straße", "ASSE", false, true},
      {"Straße", "sse", false, true},     {"Straße", "se", false, true},
      {"Straße", "traß", false, true},    {"Strasse", "straße", true, true},
      {"Straße", "trasss", false, false}, {"Gruß", "uss", false, true},
      {"Gruß", "usss", false, false},     {"Mül-ler", "eller", false, true},
      {"Mül-ler", "uel", false, true},    {"Müller", "m-ü l", true, true},
      {"M. & Co.", "mco", true, true},    {"M. & Co.", "m&c", false, true},
      {"José", "jose", true, true},       {"José", "sé", false, true},
      {"Renée", "ENEE", false, true},     {"Renée", "nee", false, true},
      {"Hôtel", "hotel", true, true},     {"aaab", "aab", false, true},
      {"äääb", "aeb", false, true},       {"äääb", "eaeb", false, true},
      {"äääb", "eab", false, false},      {"Abel", "abelx", false, false},
      {"Abel", "bel", true, false},       {"Abel", "L", false, true},
  };
  for (const Case& c : kCases) {
    RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
    CustomerRecord r = MakeRecord(platform::Cp(c.field));
    r.SetComment(Comment(platform::Cp(c.field)));
    table.InsertCopy(r);
    const std::string pattern = platform::Cp(c.pattern);
    for (char field : {'N', 'K'}) {
      EXPECT_EQ(table.SearchCustomer(field, c.prefix, pattern, 0), c.found ? 0 : -1)
          << c.field << " / " << c.pattern << " " << field << (c.prefix ? " strict" : "");
    }
  }
  // A comment of 80 characters is scanned eight bytes at a time and then byte by byte: matches
  // at its start, across the words, in its tail and at its very end.
  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  CustomerRecord r = MakeRecord("Abel");
  std::string comment;
  for (int i = 0; i < 80; ++i) comment.push_back(static_cast<char>('a' + (i * 7) % 26));
  r.SetComment(Comment(comment));
  table.InsertCopy(r);
  for (const int at : {0, 5, 6, 7, 13, 40, 70, 75, 77}) {
    const std::string part = comment.substr(static_cast<size_t>(at), 3);
    EXPECT_EQ(table.SearchCustomer('K', false, part, 0), 0) << at;
    EXPECT_EQ(table.SearchCustomer('K', false, part + "0", 0), -1) << at;
  }
}

// The scan gives what the form of each field, built whole and searched, gives: for random fields
// and patterns over the characters that the form spells out, drops, changes or keeps.
TEST(FormPattern, SearchAgreesWithTheWholeFormOfEveryField) {
  const std::string kAlphabet = platform::Cp("aAeErsSnt 1-.äÄßéüÖ");
  std::vector<std::string> letters;
  for (size_t i = 0; i < kAlphabet.size(); ++i) letters.push_back(kAlphabet.substr(i, 1));
  std::mt19937 random(7);
  auto text = [&](int max_length) {
    std::string t;
    const int n = static_cast<int>(random() % static_cast<unsigned>(max_length + 1));
    for (int i = 0; i < n; ++i) t += letters[random() % letters.size()];
    return t;
  };
  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  for (int i = 0; i < 400; ++i) {
    CustomerRecord r = MakeRecord(text(Name::kCapacity));
    r.SetComment(Comment(text(Comment::kCapacity)));
    table.InsertCopy(r);
  }
  ASSERT_GT(table.ItemCount(), 300);
  int found = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string pattern = text(6);
    const bool prefix = round % 3 == 0;
    const char field = round % 2 == 0 ? 'N' : 'K';
    const int32_t start = static_cast<int32_t>(random() % 50);
    const divers::Text wanted = divers::ComparisonForm(pattern);
    int32_t want = wanted.empty() ? start : -1;
    for (int32_t i = start; want < 0 && i < table.ItemCount(); ++i) {
      const CustomerRecord& c = table.At(i);
      const divers::Text form =
          divers::ComparisonForm(field == 'N' ? c.GetName().view() : c.GetComment().view());
      const size_t at = form.view().find(wanted.view());
      if (prefix ? at == 0 : at != std::string_view::npos) want = i;
    }
    if (want >= 0) ++found;
    ASSERT_EQ(table.SearchCustomer(field, prefix, pattern, start), want)
        << "'" << pattern << "' " << field << (prefix ? " strict" : "") << " from " << start;
  }
  // Both outcomes occur often enough to mean something.
  EXPECT_GT(found, 600);
  EXPECT_LT(found, 2400);
}

TEST(FormPattern, SearchSeesTheWholeSpelledOutForm) {
  // 78 "ß" and "ä!" spell out to 158 bytes of comparison form, the match at the very end.
  RecordCollection table(KeyKind::kName, CollectionRole::kCustomerTable);
  CustomerRecord r = MakeRecord("Weiss");
  const std::string spelled_out = std::string(78, '\xE1') + "\x84!";
  r.SetComment(Comment(spelled_out));
  table.InsertCopy(MakeRecord("Abel"));
  table.InsertCopy(r);
  EXPECT_EQ(table.SearchCustomer('K', false, "ssae", 0), 1);
  EXPECT_EQ(table.SearchCustomer('K', false, "aess", 0), -1);
  EXPECT_EQ(table.SearchCustomer('K', true, std::string(60, 's'), 0), 1);
  // A pattern byte that only the second half of a spelled-out umlaut gives.
  table.InsertCopy(MakeRecord("B\x84sch"));  // "Bäsch"
  EXPECT_EQ(table.SearchCustomer('N', false, "esc", 0), 1);
  EXPECT_EQ(table.SearchCustomer('N', true, "BAE", 0), 1);
  EXPECT_EQ(table.SearchCustomer('N', false, "esb", 0), -1);
}

}  // namespace
}  // namespace customers
