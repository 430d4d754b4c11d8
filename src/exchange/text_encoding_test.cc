// The encoding a text without a byte-order mark is taken in: UTF-16 only where its first line
// clearly is, never a UTF-8 or Windows-1252 text that merely holds a NUL byte.
#include "exchange/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace exchange {
namespace {

using namespace std::string_literals;

TEST(TextEncoding, UnmarkedUtf16IsTakenOnlyWhereTheFirstLineShowsIt) {
  const struct {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    std::string utf8;  // what the text reads as, when it converts
  } kCases[] = {
      {"little endian", "N\0a\0m\0e\0\n\0\xE4\0"s, TextEncoding::kUtf16Le, "Name\n\xC3\xA4"},
      {"big endian", "\0N\0a\0m\0e\0\r\0\n\x20\xAC"s, TextEncoding::kUtf16Be,
       "Name\r\n\xE2\x82\xAC"},
      // Only the first line counts: what follows may be any UTF-16.
      {"a line of umlauts after", "A\0B\0C\0\n\0\xE4\0\xF6\0\xFC\0\xDF\0"s,
       TextEncoding::kUtf16Le, "ABC\n\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},
      {"a NUL in UTF-8", "Name;Kom\0mentar\n"s, TextEncoding::kUtf8, "Name;Kom\0mentar\n"s},
      {"a NUL in Windows-1252", "M\xFCller\0;\n"s, TextEncoding::kWindows1252,
       "M\xC3\xBCller\0;\n"s},
      {"a unit of two NULs", "N\0a\0\0\0m\0e\0"s, TextEncoding::kUtf8, "N\0a\0\0\0m\0e\0"s},
      {"too short a line", "A\0\n\0"s, TextEncoding::kUtf8, "A\0\n\0"s},
      // Half of the line outside ASCII (Cyrillic) is not clear enough.
      {"too little ASCII", "A\0\x10\x04" "B\0\x11\x04" "C\0\x12\x04\n\0"s, TextEncoding::kUtf8,
       "A\0\x10\x04" "B\0\x11\x04" "C\0\x12\x04\n\0"s},
  };
  for (const auto& c : kCases) {
    std::string text = c.bytes;
    const DecodedText decoded = DecodeToUtf8(&text);
    EXPECT_EQ(decoded.encoding, c.encoding) << c.what;
    EXPECT_EQ(decoded.problem, "") << c.what;
    EXPECT_EQ(text, c.utf8) << c.what;
  }
  // An odd byte at the end of what was taken for UTF-16 is refused with its line.
  std::string odd = "N\0a\0m\0e\0\n\0A\0x"s;
  const DecodedText decoded = DecodeToUtf8(&odd);
  EXPECT_EQ(decoded.encoding, TextEncoding::kUtf16Le);
  EXPECT_EQ(decoded.problem, "Zeile 2: kein g\x81ltiges UTF-16 LE");
}

}  // namespace
}  // namespace exchange
