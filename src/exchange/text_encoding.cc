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
  if (view.starts_with(kUtf8Mark)) {
    // The mark says UTF-8: a byte that is not is refused with its field, not read otherwise.
    text->erase(0, kUtf8Mark.size());
    return result;
  }
  if (view.starts_with(kUtf16LeMark)) {
    result.encoding = TextEncoding::kUtf16Le;
    from = "UTF-16LE";
  } else if (view.starts_with(kUtf16BeMark)) {
    result.encoding = TextEncoding::kUtf16Be;
    from = "UTF-16BE";
  }
  if (from == nullptr) {
    if (IsValidUtf8(*text)) return result;
    result.encoding = TextEncoding::kWindows1252;
    from = "WINDOWS-1252";
  }
  const size_t skip = result.encoding == TextEncoding::kWindows1252 ? 0 : 2;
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
