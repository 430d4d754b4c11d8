#include "exchange/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "divers/text_helpers.h"
#include "platform/cp437.h"
#include "platform/spent_memory.h"

namespace exchange {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr size_t kPiece = 1 << 16;
// How much of the input is passed before its pages go back.
constexpr size_t kRelease = size_t{8} << 20;

// How much of the first line is looked at for UTF-16 without a mark, in 16-bit units, and how
// little will do.
constexpr size_t kMostSampleUnits = 1024;
constexpr size_t kLeastSampleUnits = 4;

// Whether the text is UTF-16 without a byte-order mark (some tools write it so): its first line
// is mostly ASCII, and so has a NUL byte beside most of its characters, on the high side of each
// unit in the byte order. Neither UTF-8 nor Windows-1252 text holds a NUL byte at all, so the
// test is strict only to take nothing for UTF-16 that merely has a NUL here and there: at least
// three quarters of the units up to the first line end (or of the first 1024) must be ASCII in
// that order, none may be a NUL itself, and the line must have four units or more.
bool LooksLikeUnmarkedUtf16(std::string_view text, bool little_endian) {
  size_t units = 0;
  size_t ascii = 0;
  for (size_t i = 0; i + 1 < text.size() && units < kMostSampleUnits; i += 2) {
    const auto first = static_cast<unsigned char>(text[i]);
    const auto second = static_cast<unsigned char>(text[i + 1]);
    const unsigned char low = little_endian ? first : second;
    const unsigned char high = little_endian ? second : first;
    if (low == 0 && high == 0) return false;
    ++units;
    if (high != 0 || low >= 0x80) continue;
    ++ascii;
    if (low == '\n' || low == '\r') break;
  }
  return units >= kLeastSampleUnits && ascii * 4 >= units * 3;
}

// The 1-based line a UTF-8 text reaches at its end; CR LF, LF and a lone CR each end a line.
int LineAtEnd(std::string_view utf8) {
  int line = 1;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\n' || (utf8[i] == '\r' && (i + 1 == utf8.size() || utf8[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

// Converts in[skip...] from the encoding into UTF-8; false when a byte sequence does not convert,
// with *out holding what did. The pages of *in that are converted go back to the system as the
// conversion passes them, so that a large file stands in memory about once, not twice.
bool Convert(const char* from, std::string* in, size_t skip, std::string* out) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* const begin = in->data();
  char* src = begin + skip;
  size_t src_left = in->size() - skip;
  char* released = begin;
  char piece[kPiece];
  bool ok = true;
  while (src_left > 0) {
    char* dst = piece;
    size_t dst_left = sizeof piece;
    const size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
    out->append(piece, static_cast<size_t>(dst - piece));
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
    if (static_cast<size_t>(src - released) >= kRelease) {
      platform::ReleaseSpentPages(released, static_cast<size_t>(src - released));
      released = src;
    }
  }
  iconv_close(cd);
  return ok;
}

}  // namespace

std::string_view EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf16Le:
      return "UTF-16 LE";
    case TextEncoding::kUtf16Be:
      return "UTF-16 BE";
    case TextEncoding::kWindows1252:
      return "Windows-1252";
    default:
      return "UTF-8";
  }
}

bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  const size_t n = text.size();
  while (pos < n) {
    // Plain ASCII, the most of every file, eight bytes at a time.
    while (pos + 8 <= n) {
      uint64_t word;
      std::copy_n(text.data() + pos, 8, reinterpret_cast<char*>(&word));
      if ((word & 0x8080808080808080ull) != 0) break;
      pos += 8;
    }
    if (pos >= n) break;
    char32_t code_point;
    if (!platform::DecodeUtf8(text, &pos, &code_point)) return false;
  }
  return true;
}

DecodedText DecodeToUtf8(std::string* text) {
  DecodedText result;
  const std::string_view view(*text);
  const char* from = nullptr;
  size_t skip = 0;  // the byte-order mark
  if (view.starts_with(kUtf8Mark)) {
    // The mark says UTF-8: a byte that is not is refused with its field, not read otherwise.
    text->erase(0, kUtf8Mark.size());
    return result;
  }
  if (view.starts_with(kUtf16LeMark)) {
    result.encoding = TextEncoding::kUtf16Le;
    from = "UTF-16LE";
    skip = kUtf16LeMark.size();
  } else if (view.starts_with(kUtf16BeMark)) {
    result.encoding = TextEncoding::kUtf16Be;
    from = "UTF-16BE";
    skip = kUtf16BeMark.size();
  } else if (LooksLikeUnmarkedUtf16(view, /*little_endian=*/true)) {
    result.encoding = TextEncoding::kUtf16Le;
    from = "UTF-16LE";
  } else if (LooksLikeUnmarkedUtf16(view, /*little_endian=*/false)) {
    result.encoding = TextEncoding::kUtf16Be;
    from = "UTF-16BE";
  } else if (IsValidUtf8(*text)) {
    return result;
  } else {
    result.encoding = TextEncoding::kWindows1252;
    from = "WINDOWS-1252";
  }
  std::string utf8;
  // Room for the usual text, mostly ASCII with some umlauts, so that it is never copied; the
  // pages beyond what is written are never touched.
  const size_t units = result.encoding == TextEncoding::kWindows1252 ? text->size()
                                                                     : (text->size() - skip) / 2;
  utf8.reserve(units + units / 4);
  const bool ok = Convert(from, text, skip, &utf8);
  if (!ok) {
    const std::string line(divers::IntToText(LineAtEnd(utf8)).view());
    result.problem =
        "Zeile " + line + ": " +
        (result.encoding == TextEncoding::kWindows1252
             ? platform::Cp("weder UTF-8 noch Windows-1252 (ein Byte, das in Windows-1252 "
                            "kein Zeichen ist)")
             : platform::Cp("kein gültiges ") + std::string(EncodingName(result.encoding)));
  }
  *text = std::move(utf8);
  return result;
}

}  // namespace exchange
