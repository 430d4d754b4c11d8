// The encodings in which spreadsheets write a CSV file, and their conversion into the UTF-8 the
// import reads: UTF-8 with or without a byte-order mark, UTF-16 in either byte order with one
// (what a spreadsheet saves as "Unicode text") or without one (as other tools write it), and
// otherwise Windows-1252 (the code page a spreadsheet on a German Windows saves its plain CSV in)
// when the bytes are not UTF-8.
#ifndef FRISTWARTE_EXCHANGE_TEXT_ENCODING_H_
#define FRISTWARTE_EXCHANGE_TEXT_ENCODING_H_

#include <string>
#include <string_view>

namespace exchange {

enum class TextEncoding { kUtf8, kUtf16Le, kUtf16Be, kWindows1252 };

// "UTF-8", "UTF-16 LE", "UTF-16 BE", "Windows-1252".
std::string_view EncodingName(TextEncoding encoding);

struct DecodedText {
  TextEncoding encoding = TextEncoding::kUtf8;
  // Empty when the whole text converted; otherwise why not (German, CP437), with the line.
  std::string problem;
};

// Turns *text into UTF-8 without a byte-order mark, as its first bytes and its validity show:
// a UTF-8 mark is taken off and the rest is UTF-8 (the reading of the fields refuses a byte that
// is not); a UTF-16 mark makes the rest read as UTF-16 of that byte order; a text without a mark
// whose first line has a NUL byte on the same side of most of its 16-bit units is UTF-16 of the
// order that puts them high (ASCII in UTF-16); a text that is not valid UTF-8 is read as
// Windows-1252. A text that does not convert (an unpaired surrogate or an odd byte at the end of
// UTF-16, one of the five bytes Windows-1252 leaves free) gives a problem naming its line, and *text is then of no use. The conversion goes
// in pieces, so that it needs no more room than the text before and after.
DecodedText DecodeToUtf8(std::string* text);

// Whether the text is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

}  // namespace exchange

#endif  // FRISTWARTE_EXCHANGE_TEXT_ENCODING_H_
