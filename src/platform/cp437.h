// The PC's code page 437: every text of the program is held in it, and this table turns it into
// Unicode where text leaves the program (terminal, console, print system) and back on entry.
#ifndef FRISTWARTE_PLATFORM_CP437_H_
#define FRISTWARTE_PLATFORM_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The code point shown for each byte; 0x01-0x1F and 0x7F are the PC's symbols.
char32_t Cp437ToCodePoint(uint8_t byte);

// The byte for a code point, or nothing when code page 437 lacks the character.
std::optional<uint8_t> CodePointToCp437(char32_t code_point);

// What becomes of the bytes below 0x20 on the way out. Stored data may hold any byte (an old
// file, a hand-edited one): only the program's own texts may put a control character before a
// terminal or a printer, so every way out that carries stored data keeps just the few that the
// program's texts use and shows the others, ESC above all, as their glyphs.
enum class ControlBytes {
  kAsSymbols,          // every byte becomes its glyph (screen cells, files)
  kKeep,               // every byte below 0x20 stays: the program's own fixed texts alone
  kLineBreaks,         // CR and LF stay, the others become glyphs (printouts)
  kBellAndLineBreaks,  // BEL, CR and LF stay, the others become glyphs (console lines)
};

// Converts CP437 bytes to UTF-8. 0x7F always becomes its glyph.
std::string Cp437ToUtf8(std::string_view cp437, ControlBytes controls);

// Decodes the UTF-8 sequence at *pos into *out and moves *pos past it; false (and *pos as it
// was) for a sequence that is cut short, overlong, a surrogate or beyond U+10FFFF.
bool DecodeUtf8(std::string_view s, size_t* pos, char32_t* out);

// Appends the UTF-8 form of one code point.
void AppendUtf8(char32_t code_point, std::string* out);

// Converts UTF-8 to CP437. Returns nothing when the text is not valid UTF-8 or holds a character
// that code page 437 lacks; the caller that reads input refuses such a text.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

// The entry mapping of typographic characters that code page 437 lacks and that other programs
// put where a plain one was meant: "€" becomes "EUR", the typographic quotes „ “ ” become '"',
// ‚ ‘ ’ become "'", the dashes – — become "-" and "…" becomes "...". Every other character,
// invalid UTF-8 too, stays as it is, so that the reading after it refuses what is left.
std::string MapToCodePage(std::string_view utf8);

// The CP437 form of a UTF-8 literal of the program's own texts ("Größe"). REQUIRES: every
// character of the literal exists in code page 437 (checked; a missing one aborts).
std::string Cp(std::string_view utf8_literal);

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_CP437_H_
