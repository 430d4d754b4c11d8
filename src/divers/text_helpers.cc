/*
 * Converts, searches, cuts and pads program texts in which each character is one CP437 byte, and
 * builds the form in which texts are compared. The functions read views and return new texts, so
 * the input stays as it was. ComparisonForm works from a table derived once from the accent table,
 * RemovalSet and UpCaseChar; a change to one of these therefore changes comparisons as well.
 */
#include "divers/text_helpers.h"

#include <array>
#include <string>

namespace divers {
namespace {

constexpr uint8_t kSmallAe = 132, kSmallOe = 148, kSmallUe = 129;
constexpr uint8_t kCapitalAe = 142, kCapitalOe = 153, kCapitalUe = 154, kSharpS = 225;

// The plain letter of each accented small vowel, 0 for every other byte.
constexpr std::array<char, 256> MakeAccentTable() {
  // The small umlauts (132, 148, 129) are not listed, so StripAccents leaves them and the
  // comparison form can spell them out.
  std::array<char, 256> t{};
  for (uint8_t code : {160, 133, 131}) t[code] = 'a';
  for (uint8_t code : {130, 138, 136}) t[code] = 'e';
  for (uint8_t code : {161, 141, 140}) t[code] = 'i';
  for (uint8_t code : {162, 149, 147}) t[code] = 'o';
  for (uint8_t code : {163, 151, 150}) t[code] = 'u';
  return t;
}
constexpr std::array<char, 256> kAccentTable = MakeAccentTable();

// Lists what is kept and returns the complement. Accented vowels such as 130 are not kept, so
// accents have to be stripped before this set is applied.
CharSet MakeRemovalSet() {
  CharSet kept;
  for (int c = '0'; c <= '9'; ++c) kept.set(c);
  for (int c = 'A'; c <= 'Z'; ++c) kept.set(c);
  for (int c = 'a'; c <= 'z'; ++c) kept.set(c);
  for (int c = 91; c <= 96; ++c) kept.set(c);
  for (int c : {123, 124, 129, 132, 142, 148, 153, 154, 225}) kept.set(c);
  return ~kept;
}

// How the comparison form writes each byte after stripping accents: nothing for a removed
// byte, otherwise its capital, spelled out for the umlauts and "ß".
struct ComparisonTable {
  std::array<std::array<char, 2>, 256> text;
  std::array<uint8_t, 256> length;
};

// Examples: 130 becomes "e", then "E"; 132 becomes 142, then "AE"; a blank keeps length 0 and
// disappears.
ComparisonTable MakeComparisonTable() {
  ComparisonTable t{};
  const CharSet& removed = RemovalSet();
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    if (kAccentTable[b] != 0) c = kAccentTable[b];
    // Tests the letter without its accent. Testing b itself would drop 130 instead of writing "E".
    if (removed.test(static_cast<uint8_t>(c))) continue;
    // Capitals first, so that small and capital umlauts meet in one comparison below. The "ß" has
    // no capital here and passes unchanged.
    c = UpCaseChar(c);
    const auto u = static_cast<uint8_t>(c);
    const char* spelled = u == kCapitalAe   ? "AE"
                          : u == kCapitalUe ? "UE"
                          : u == kCapitalOe ? "OE"
                          : u == kSharpS    ? "SS"
                                            : nullptr;
    if (spelled) {
      t.text[b] = {spelled[0], spelled[1]};
      t.length[b] = 2;
    } else {
      t.text[b] = {c, 0};
      t.length[b] = 1;
    }
  }
  return t;
}

}  // namespace

char UpCaseChar(char c) {
  const auto u = static_cast<uint8_t>(c);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (u == kSmallAe) return static_cast<char>(kCapitalAe);
  if (u == kSmallOe) return static_cast<char>(kCapitalOe);
  if (u == kSmallUe) return static_cast<char>(kCapitalUe);
  return c;
}

Text UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpCaseChar(c);
  return Text(out);
}

Text StripAccents(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const char plain = kAccentTable[static_cast<uint8_t>(c)];
    if (plain != 0) c = plain;
  }
  return Text(out);
}

Text RemoveChars(const CharSet& set, std::string_view text) {
  std::string out;
  for (char c : text) {
    if (!set.test(static_cast<uint8_t>(c))) out.push_back(c);
  }
  return Text(out);
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const CharSet& RemovalSet() {
  static const CharSet set = MakeRemovalSet();
  return set;
}

Text ReplaceAll(std::string_view find, std::string_view replacement, std::string_view text) {
  // An empty search text would be found at the same position again and again, and the loop would
  // not end.
  if (find.empty()) return Text(text);
  std::string out;
  size_t pos = 0;
  for (;;) {
    const size_t hit = text.find(find, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(replacement);
    // Continues behind the hit in the source, so inserted text is not searched again: "a" to "aa"
    // turns "aa" into "aaaa".
    pos = hit + find.size();
  }
  out.append(text.substr(pos));
  return Text(out);
}

// One pass over a table gives the same text as the four steps one after another (accents,
// removal, capitals, spelling out): every step maps single bytes, and the spelled-out letters
// are plain capitals that no later step touches.
Text ComparisonForm(std::string_view text) {
  static const ComparisonTable table = MakeComparisonTable();
  char out[Text::kCapacity + 1];
  int n = 0;
  for (char c : text) {
    const auto b = static_cast<uint8_t>(c);
    // The limit is checked for each letter, so a spelled-out umlaut at the very end may be cut to
    // its first letter.
    for (int i = 0; i < table.length[b] && n < Text::kCapacity; ++i) out[n++] = table.text[b][i];
    if (n == Text::kCapacity) break;
  }
  return Text(std::string_view(out, n));
}

// Positions count from 1 and both ends belong to the result: 2 to 4 of "KUNDEN" is "UND". Ends
// outside the text are pulled in, and an empty range gives an empty text.
Text SubString(std::string_view text, int first, int last) {
  if (first < 1) first = 1;
  const int length = static_cast<int>(text.size());
  if (last > length) last = length;
  if (last < first) return Text();
  return Text(text.substr(first - 1, last - first + 1));
}

// Counts from 1, with 0 for not found: "a" in "banana" gives 6.
int LastPos(std::string_view sought, std::string_view text) {
  if (sought.empty() || sought.size() > text.size()) return 0;
  const size_t hit = text.rfind(sought);
  return hit == std::string_view::npos ? 0 : static_cast<int>(hit) + 1;
}

// The longest value, -2147483648, has 11 characters and fits.
CountedString<16> IntToText(int32_t value) { return CountedString<16>(std::to_string(value)); }

CountedString<4> HexWord(uint16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Four digits with leading zeros, 10 gives "000A". The array has no terminator, hence the
  // explicit length below.
  const char out[4] = {kDigits[(value >> 12) & 15], kDigits[(value >> 8) & 15],
                       kDigits[(value >> 4) & 15], kDigits[value & 15]};
  return CountedString<4>(std::string_view(out, 4));
}

Text PadRight(std::string_view text, int width) {
  std::string out(text);
  // Compared as int, so a negative width adds nothing; a longer text is not cut here.
  if (static_cast<int>(out.size()) < width) out.append(width - out.size(), ' ');
  return Text(out);
}

// max_chars does not include the dots: "ABCDEFG" with 5 gives "ABCDE...", eight characters.
std::string ShownText(std::string_view text, size_t max_chars) {
  const bool cut = text.size() > max_chars;
  std::string shown(text.substr(0, max_chars));
  for (char& c : shown) {
    // As a signed char, bytes from 128 up would be negative, fall below 0x20 and turn umlauts into
    // "?".
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  if (cut) shown += "...";
  return shown;
}

}  // namespace divers
