/*
 * Converts between CP437 bytes and UTF-8 text through one table of 256 code points. Towards UTF-8,
 * each byte is looked up and encoded, unless the chosen control mode keeps it as a control byte.
 * In the other direction the text is decoded one character at a time and the table is searched for
 * each; a single bad sequence or unknown character rejects the whole text. MapToCodePage stays
 * within UTF-8 and replaces some characters the table lacks with plain ASCII.
 */
#include "platform/cp437.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// The index is the CP437 byte: 0x84 gives 0x00E4, the letter ä. Entries 0x01 to 0x1F and 0x7F hold
// the glyphs the PC showed, not control codes, so callers must decide about control bytes before
// the lookup.
constexpr std::array<char16_t, 256> kCodePoints = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0x00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 0x08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 0x10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 0x18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 0x28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 0x38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 0x48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 0x58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 0x68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 0x78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

}  // namespace

// Decodes the character at *pos and moves *pos behind it. *pos must lie inside s, as the first
// byte is read without a check. On failure both *pos and *out stay as they were. The lead byte
// gives the length and the top bits, and each further byte adds six: E2 82 AC goes from 0x02 to
// 0x82 to 0x20AC.
bool DecodeUtf8(std::string_view s, size_t* pos, char32_t* out) {
  const auto b0 = static_cast<unsigned char>(s[*pos]);
  int extra;
  char32_t cp;
  if (b0 < 0x80) {
    *out = b0;
    ++*pos;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot begin a character.
    return false;
  }
  // The last byte needed is at *pos + extra; a sequence cut off by the end of the text is refused
  // before anything beyond it is read.
  if (*pos + extra >= s.size()) return false;
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[*pos + i]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The smallest code point that needs each length, indexed by extra. It refuses overlong forms:
  // C0 80 decodes to 0, which is below 0x80. Surrogates and values above 0x10FFFF are refused too.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  *pos += extra + 1;
  *out = cp;
  return true;
}

char32_t Cp437ToCodePoint(uint8_t byte) { return kCodePoints[byte]; }

std::optional<uint8_t> CodePointToCp437(char32_t code_point) {
  // ASCII and control codes keep their value, so a line feed stays 0x0A and 0x7F stays 0x7F; only
  // glyphs and letters beyond ASCII need the search.
  if (code_point < 0x80) return static_cast<uint8_t>(code_point);
  for (int b = 0x80; b < 0x100; ++b) {
    if (kCodePoints[b] == code_point) return static_cast<uint8_t>(b);
  }
  // Glyphs of the control range turn into the control byte itself: 0x266A becomes 0x0D. Index 0 is
  // left out because code point 0 has already returned above.
  for (int b = 1; b < 0x20; ++b) {
    if (kCodePoints[b] == code_point) return static_cast<uint8_t>(b);
  }
  if (code_point == kCodePoints[0x7F]) return 0x7F;
  if (code_point == 0x03B2) return 0xE1;  // Greek beta, typed where the PC had only its sharp s
  return std::nullopt;
}

// Lead bits and groups of six bits, the reverse of DecodeUtf8: 0x263A becomes E2 98 BA. Table
// entries all lie below 0x10000 and take three bytes at most.
void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

namespace {

// True when b goes out unchanged as a control byte. Bytes from 0x20 up, 0x7F included, never do,
// whatever the mode.
bool StaysControl(uint8_t b, ControlBytes controls) {
  if (b >= 0x20) return false;
  switch (controls) {
    case ControlBytes::kAsSymbols:
      return false;
    case ControlBytes::kKeep:
      return true;
    case ControlBytes::kLineBreaks:
      return b == '\r' || b == '\n';
    case ControlBytes::kBellAndLineBreaks:
      return b == '\a' || b == '\r' || b == '\n';
  }
  return false;
}

}  // namespace

std::string Cp437ToUtf8(std::string_view cp437, ControlBytes controls) {
  std::string out;
  // Only a first guess at the size; text with many glyphs of three bytes makes the string grow
  // further.
  out.reserve(cp437.size() + cp437.size() / 4);
  for (char c : cp437) {
    const auto b = static_cast<uint8_t>(c);
    // Must come before the test for NUL: with kKeep a NUL passes through here, while the two
    // line-break modes turn it into a blank.
    if (StaysControl(b, controls)) {
      out.push_back(c);
    } else if (b == 0 && controls != ControlBytes::kAsSymbols) {
      // The PC showed NUL as a blank; on a terminal or a printer it would be a raw NUL.
      out.push_back(' ');
    } else {
      AppendUtf8(kCodePoints[b], &out);
    }
  }
  return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp;
    if (!DecodeUtf8(utf8, &pos, &cp)) return std::nullopt;
    const std::optional<uint8_t> b = CodePointToCp437(cp);
    // All or nothing: no partial text is returned, so the caller has to choose its own substitute.
    // Empty input gives an empty string, not nullopt.
    if (!b) return std::nullopt;
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

// Returns UTF-8, not CP437: "5 €" becomes "5 EUR". Characters outside the mapping are copied as
// they are, so a later conversion can still fail on them.
std::string MapToCodePage(std::string_view utf8) {
  // Every character the mapping replaces is a three-byte sequence beginning with 0xE2.
  if (utf8.find('\xE2') == std::string_view::npos) return std::string(utf8);
  static constexpr struct {
    std::string_view from, to;
  } kMapping[] = {
      {"\u20AC", "EUR"}, {"\u201E", "\""}, {"\u201C", "\""}, {"\u201D", "\""},
      {"\u201A", "'"},   {"\u2018", "'"},  {"\u2019", "'"},  {"\u2013", "-"},
      {"\u2014", "-"},   {"\u2026", "..."},
  };
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    bool mapped = false;
    // In valid UTF-8 the byte 0xE2 only ever begins a character, so copying the rest byte by byte
    // cannot start a match inside another one.
    if (utf8[pos] == '\xE2') {
      for (const auto& m : kMapping) {
        if (utf8.substr(pos).starts_with(m.from)) {
          out.append(m.to);
          pos += m.from.size();
          mapped = true;
          break;
        }
      }
    }
    if (!mapped) out.push_back(utf8[pos++]);
  }
  return out;
}

// For texts fixed in the program: a character outside the code page ends the process, so input
// from users or files belongs in Utf8ToCp437.
std::string Cp(std::string_view utf8_literal) {
  std::optional<std::string> text = Utf8ToCp437(utf8_literal);
  if (!text) {
    // The length is passed along because a string_view need not end in a NUL.
    std::fprintf(stderr, "text not in code page 437: %.*s\n", static_cast<int>(utf8_literal.size()),
                 utf8_literal.data());
    std::abort();
  }
  return *text;
}

}  // namespace platform
