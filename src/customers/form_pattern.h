// The search of a text's comparison form in stored names and comments, as the search of a
// customer runs it through every record.
#ifndef FRISTWARTE_CUSTOMERS_FORM_PATTERN_H_
#define FRISTWARTE_CUSTOMERS_FORM_PATTERN_H_

#include <cstdint>
#include <string_view>

namespace customers {

// A search pattern in comparison form, prepared once for a scan through many stored texts (names
// and comments of up to capacity characters, their length byte first). No stored text is made
// into its form: its bytes are mapped one by one and compared with the pattern as they come, and
// a comparison stops at the first byte that differs. A search anywhere in a text compares only
// from the places where the form may begin with the pattern's first two bytes, which it finds
// eight bytes at a time. Stored texts of up to 80 characters give forms of at most 160 bytes,
// below the 255 where the comparison form cuts, so the whole form is always seen.
class FormPattern {
 public:
  // REQUIRES: form is not empty. form must outlive the pattern.
  explicit FormPattern(std::string_view form);
  // Whether the stored text's form begins with the pattern.
  bool Begins(const uint8_t* stored, int capacity) const;
  // Whether the pattern stands anywhere in the stored text's form.
  bool OccursIn(const uint8_t* stored, int capacity) const;

 private:
  // Whether the pattern stands in the form from form byte `half` (0 or 1) of the stored byte at
  // from on, up to end.
  bool StandsAt(const uint8_t* from, const uint8_t* end, int half) const;
  // Whether the pattern stands in the form from the stored byte at on.
  bool MatchesFrom(const uint8_t* at, const uint8_t* end) const;
  // Whether a form may begin with the pattern's first two bytes at the stored byte a, followed
  // by b.
  bool MayStartAt(uint8_t a, uint8_t b) const { return (pairs_[a][b / 64] >> (b % 64)) & 1; }

  std::string_view form_;
  // For each stored byte: 1 when its first form byte is the pattern's first, 2 when its second
  // is, both bits when both are.
  uint8_t starts_[256] = {};
  // A bit for each pair of stored bytes that MayStartAt lets through.
  uint64_t pairs_[256][4] = {};
  // The scan eight bytes at a time: each byte or'ed with the fold and compared with the key
  // tells whether it may start the pattern; high bytes may when word_high_ says so.
  bool word_scan_ = false;
  uint64_t word_fold_ = 0;
  uint64_t word_key_ = 0;
  uint64_t word_high_ = 0;
};

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_FORM_PATTERN_H_
