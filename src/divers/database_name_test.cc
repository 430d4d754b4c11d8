#include "divers/database_name.h"

#include <gtest/gtest.h>

#include <string>

namespace divers {
namespace {

TEST(DatabaseName, KeepsEveryFileNameAndRefusesPathsControlsAndDirectories) {
  struct Case {
    std::string name;  // CP437
    NameFault want;
  } const kCases[] = {
      {"KUNDEN", NameFault::kNone},
      {"ABCDEFGH", NameFault::kNone},
      {"fristwarte", NameFault::kNone},  // a derived name longer than a typed one
      {"A.B", NameFault::kNone},         // a dot inside a name is part of a file name
      {".X", NameFault::kNone},          // a hidden file name
      {"...", NameFault::kNone},
      {"C:\\DATEN\\KUNDEN", NameFault::kNone},  // from a settings file edited on a PC
      {"M\x8E"
       "DCHEN",
       NameFault::kNone},  // "Ä" in code page 437
      {"MIT BLANK", NameFault::kNone},
      {"-X", NameFault::kNone},
      {std::string(251, 'A'), NameFault::kNone},  // ".KDB" makes 255 bytes
      {"", NameFault::kEmpty},
      {"/ETC/X", NameFault::kSlash},
      {"../../AB", NameFault::kSlash},
      {"AB/", NameFault::kSlash},
      {".", NameFault::kDots},
      {"..", NameFault::kDots},
      {std::string("A\0B", 3), NameFault::kControl},
      {"A\tB", NameFault::kControl},
      {"\x1B[2J", NameFault::kControl},
      {"AB\x7F", NameFault::kControl},
      {std::string(252, 'A'), NameFault::kTooLong},
      {std::string(126, '\x8E'), NameFault::kTooLong},  // two UTF-8 bytes each on the host
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    EXPECT_EQ(DatabaseNameFault(c.name), c.want);
    EXPECT_EQ(NameFaultText(c.want).empty(), c.want == NameFault::kNone);
  }
}

}  // namespace
}  // namespace divers
