/*
 * Checks numerals byte by byte before turning them into values. The two readers accept a piece
 * whole or not at all and write *value only on success; ReadRealNumber leaves the conversion to
 * from_chars and asks DecimalMagnitude whether an out-of-range result was too large or too small.
 * NextNumber instead picks a numeral out of surrounding text and rewrites its digits without
 * computing a value, so a long run of digits cannot overflow a number there.
 */
#include "divers/numbers.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace divers {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The power of ten of the leading digit of a real numeral already checked by ReadRealNumber,
// enough to tell an overflow from an underflow.
int64_t DecimalMagnitude(std::string_view s) {
  size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  int64_t integer_digits = 0;
  bool nonzero_seen = false;
  int64_t leading_fraction_zeros = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    if (s[i] != '0') nonzero_seen = true;
    // Leading zeros do not count, so "007" has one integer digit.
    if (nonzero_seen) ++integer_digits;
  }
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      if (nonzero_seen) continue;
      if (s[i] != '0') {
        nonzero_seen = true;
      } else {
        ++leading_fraction_zeros;
      }
    }
  }
  int64_t exponent = 0;
  if (i < s.size()) {  // "E" or "e"
    ++i;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    for (; i < s.size(); ++i) {
      // Further digits are dropped once the exponent has reached 1000000, which keeps it from
      // overflowing and is already far outside the range of a double.
      if (exponent < 1000000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  // "12.5E3" has two integer digits and gives 2 - 1 + 3 = 4; "0.05" has one zero after the point
  // and gives -1 - 1 + 0 = -2.
  return integer_digits > 0 ? integer_digits - 1 + exponent
                            : -leading_fraction_zeros - 1 + exponent;
}

}  // namespace

bool ReadWholeNumber(std::string_view piece, int32_t* value) {
  size_t i = 0;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  if (i < piece.size() && piece[i] == '$') {
    ++i;
    if (i == piece.size()) return false;
    uint64_t pattern = 0;
    for (; i < piece.size(); ++i) {
      const int digit = HexDigitValue(piece[i]);
      if (digit < 0) return false;
      pattern = pattern * 16 + static_cast<uint64_t>(digit);
      // Tested after each digit, so pattern cannot outgrow 64 bits however long the piece is, and
      // leading zeros do no harm.
      if (pattern > 0xFFFFFFFFu) return false;
    }
    auto bits = static_cast<uint32_t>(pattern);
    // Negated as unsigned, which is defined for every pattern: "-$10" becomes 0xFFFFFFF0, that is
    // -16.
    if (negative) bits = 0u - bits;
    *value = static_cast<int32_t>(bits);
    return true;
  }
  if (i == piece.size()) return false;
  int64_t magnitude = 0;
  for (; i < piece.size(); ++i) {
    if (!IsDigit(piece[i])) return false;
    magnitude = magnitude * 10 + (piece[i] - '0');
    // Lets 2147483648 through because it is valid behind a "-"; the test after the sign is applied
    // refuses it without one.
    if (magnitude > 2147483648LL) return false;
  }
  if (negative) magnitude = -magnitude;
  if (magnitude > 2147483647LL) return false;
  *value = static_cast<int32_t>(magnitude);
  return true;
}

bool ReadRealNumber(std::string_view piece, double* value) {
  size_t i = 0;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) ++i;
  const size_t mantissa_start = i;
  int digits = 0;
  for (; i < piece.size() && IsDigit(piece[i]); ++i) ++digits;
  if (i < piece.size() && piece[i] == '.') {
    for (++i; i < piece.size() && IsDigit(piece[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < piece.size() && (piece[i] == 'E' || piece[i] == 'e')) {
    ++i;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) ++i;
    const size_t exponent_start = i;
    while (i < piece.size() && IsDigit(piece[i])) ++i;
    if (i == exponent_start) return false;
  }
  if (i != piece.size()) return false;

  // The text is now plain decimal notation, which from_chars reads the same in every locale;
  // it only takes no "+" in front.
  const bool negative = piece[0] == '-';
  const std::string_view unsigned_part = piece.substr(mantissa_start);
  double result = 0;
  const auto [end, error] =
      std::from_chars(unsigned_part.data(), unsigned_part.data() + unsigned_part.size(), result);
  if (error == std::errc::result_out_of_range) {
    // Out of range with a magnitude of 0 or more means too large: "1E400" gives 400 and is
    // refused, "1E-400" gives -400 and reads as 0.
    if (DecimalMagnitude(piece) >= 0) return false;
    result = 0;
  } else if (error != std::errc() || end != unsigned_part.data() + unsigned_part.size()) {
    return false;
  }
  *value = negative ? -result : result;
  return true;
}

Text NextNumber(std::string_view text, int* start, int* stop) {
  const int length = static_cast<int>(text.size());
  // Past the end this yields a zero byte, which none of the tests below accepts, so the scans stop
  // there without a length check of their own.
  auto at = [&](int pos) { return pos <= length ? text[pos - 1] : '\0'; };
  int pos = *start < 1 ? 1 : *start;
  while (pos <= length) {
    const char c = at(pos);
    if (c == '+' || c == '-' || c == '.' || IsDigit(c)) break;
    ++pos;
  }
  if (pos > length) {
    *start = *stop = length + 1;
    return Text("0");
  }
  *start = pos;
  bool negative = false;
  std::string integer_digits, fraction_digits, exponent_digits;
  bool exponent_negative = false;
  if (at(pos) == '+' || at(pos) == '-') negative = at(pos++) == '-';
  while (IsDigit(at(pos))) integer_digits.push_back(at(pos++));
  if (at(pos) == '.') {
    ++pos;
    while (IsDigit(at(pos))) fraction_digits.push_back(at(pos++));
  }
  if (at(pos) == 'E' || at(pos) == 'e') {
    // The "E" is used up even when no digits follow: "3ET" sets *stop to 3 but returns "3".
    ++pos;
    if (at(pos) == '+' || at(pos) == '-') exponent_negative = at(pos++) == '-';
    while (IsDigit(at(pos))) exponent_digits.push_back(at(pos++));
  }
  *stop = pos;

  integer_digits.erase(0, integer_digits.find_first_not_of('0'));
  // With nothing but zeros the search returns npos, and npos + 1 wraps to 0, so the whole string
  // is erased.
  fraction_digits.erase(fraction_digits.find_last_not_of('0') + 1);
  exponent_digits.erase(0, exponent_digits.find_first_not_of('0'));
  std::string out;
  // A zero loses its sign: "-0.0" gives "0".
  if (negative && !(integer_digits.empty() && fraction_digits.empty())) out.push_back('-');
  out.append(integer_digits.empty() ? "0" : integer_digits);
  if (!fraction_digits.empty()) out.append("." + fraction_digits);
  if (!exponent_digits.empty()) {
    out.append(exponent_negative ? "E-" : "E+");
    out.append(exponent_digits);
  }
  return Text(out);
}

}  // namespace divers
