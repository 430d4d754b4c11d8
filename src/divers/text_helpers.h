// Text operations on the program's CP437 texts: German upper-casing, the comparison form under
// which customer names are sorted, searched and checked for duplicates, removal and replacement
// of characters, sub-strings by position and number-to-text conversions. Results are new texts
// of capacity 255 unless stated; a result that would be longer is cut at its capacity.
#ifndef FRISTWARTE_DIVERS_TEXT_HELPERS_H_
#define FRISTWARTE_DIVERS_TEXT_HELPERS_H_

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "divers/counted_string.h"

namespace divers {

// A set of byte values.
using CharSet = std::bitset<256>;

// The capital of a letter: "a" to "z", and the umlauts "ä", "ö", "ü" (codes 132, 148, 129)
// become "Ä", "Ö", "Ü" (142, 153, 154). Every other byte, "ß" and accented letters included,
// stays as it is.
char UpCaseChar(char c);
Text UpperCase(std::string_view text);

// Accented small vowels (á à â é è ê í ì î ó ò ô ú ù û) become their plain letters.
Text StripAccents(std::string_view text);

// The text without every byte that is in the set, order kept.
Text RemoveChars(const CharSet& set, std::string_view text);

// The bytes the comparison form drops: all but the digits, the letters, "[\]^_`{|" and
// "üäÄöÖÜß".
const CharSet& RemovalSet();

// Every occurrence of `find`, taken from left to right without overlap, replaced.
// REQUIRES: find is not empty (an empty one leaves the text unchanged).
Text ReplaceAll(std::string_view find, std::string_view replacement, std::string_view text);

// The form in which names and search texts are compared: accents stripped, everything but
// letters and digits dropped, upper-cased, and the umlauts and "ß" spelled out ("Müller" and
// "MUELLER" both give "MUELLER").
Text ComparisonForm(std::string_view text);

// The bytes from the first to the last position (1-based), as many as exist; empty when the last
// position lies before the first.
Text SubString(std::string_view text, int first, int last);

// The 1-based position of the last occurrence of `sought`; 0 when there is none or `sought` is
// empty or longer than the text.
int LastPos(std::string_view sought, std::string_view text);

// Appends the character when the text is shorter than its capacity; a full text stays as it is.
template <int N>
void AppendChar(CountedString<N>* text, char c) {
  text->Append(c);
}

// Decimal digits with a leading "-" for negative values, no leading blanks or zeros.
CountedString<16> IntToText(int32_t value);

// Exactly four upper-case hexadecimal digits, most significant first.
CountedString<4> HexWord(uint16_t value);

// The text filled with blanks on the right to `width` bytes (a longer text stays whole); the
// units' banner lines begin with their name padded to 32.
Text PadRight(std::string_view text, int width);

// A text from the data (a name, a comment, a field of an imported file) as a message quotes it:
// every control byte (below 0x20, and 0x7F) becomes "?", so that it neither rings, nor breaks
// the line, nor starts an escape sequence on a terminal; a text longer than max_chars is cut to
// its first max_chars characters and "...", so that a huge field cannot flood the message.
std::string ShownText(std::string_view text, size_t max_chars);

}  // namespace divers

#endif  // FRISTWARTE_DIVERS_TEXT_HELPERS_H_
