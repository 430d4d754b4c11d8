// Reading numbers out of typed text: the whole-number and real-number readers that every date,
// deadline and time reading uses, and the number scan of the deadline reading. They read the
// program's own notation only (a point before the decimals), whatever locale the host is set to.
#ifndef FRISTWARTE_DIVERS_NUMBERS_H_
#define FRISTWARTE_DIVERS_NUMBERS_H_

#include <cstdint>
#include <string_view>

#include "divers/counted_string.h"

namespace divers {

// A whole number: an optional sign, then decimal digits or "$" and hexadecimal digits, using up
// the whole piece (no blanks). Decimal values must lie within the signed 32-bit range; a
// hexadecimal one may have up to 32 bits and is taken as their pattern ("$FFFFFFFF" is -1).
// Returns false (and leaves *value untouched) when the piece is not such a number.
bool ReadWholeNumber(std::string_view piece, int32_t* value);

// A real number: an optional sign, digits with an optional decimal point (at least one digit on
// either side of it), and an optional exponent: "E" or "e", an optional sign and digits. The whole
// piece must be used up. Returns false (and leaves *value untouched) when the piece is not such a
// number or its value is too large for a double; a value too small for one reads as 0.
bool ReadRealNumber(std::string_view piece, double* value);

// The number scan: from the 1-based position *start, skips every byte that is none of "+", "-",
// ".", "0" to "9"; the numeral found there is an optional sign, digits, optionally "." and digits,
// optionally "E"/"e", an optional sign and digits, each piece taken as soon as its first byte is
// seen. Sets *start to its first position and *stop to the position after it, and returns it in a
// normal form ("007.50e-03" gives "7.5E-3"). With no numeral left both positions are set to just
// after the end of the text and the result is "0".
Text NextNumber(std::string_view text, int* start, int* stop);

}  // namespace divers

#endif  // FRISTWARTE_DIVERS_NUMBERS_H_
