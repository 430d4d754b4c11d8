#include "customers/form_pattern.h"

#include <bit>
#include <cstring>

#include "customers/name_comparison.h"

namespace customers {

FormPattern::FormPattern(std::string_view form) : form_(form) {
  const FormTable& t = Forms();
  for (int b = 0; b < 256; ++b) {
    for (int i = 0; i < t.length[b]; ++i) {
      if (t.text[b][i] == form.front()) starts_[b] |= static_cast<uint8_t>(1 << i);
    }
  }
  // A place is worth comparing when the form there begins with the pattern's first two bytes, as
  // far as a byte and the one after it tell: one that the form drops leaves the question open.
  const int second = form.size() > 1 ? static_cast<uint8_t>(form[1]) : -1;
  auto begins_with_second = [&](int b) {
    return second < 0 || t.length[b] == 0 || static_cast<uint8_t>(t.text[b][0]) == second;
  };
  for (int a = 0; a < 256; ++a) {
    if (starts_[a] == 0) continue;
    const bool own_second =
        second < 0 || (t.length[a] == 2 && static_cast<uint8_t>(t.text[a][1]) == second);
    for (int b = 0; b < 256; ++b) {
      const bool from_first =
          (starts_[a] & 1) && (t.length[a] == 2 ? own_second : begins_with_second(b));
      const bool from_second = (starts_[a] & 2) && begins_with_second(b);
      if (from_first || from_second) pairs_[a][b / 64] |= uint64_t{1} << (b % 64);
    }
  }
  // The scan by words needs the plain bytes that may start the pattern to be one byte, or one
  // letter in both cases; any high byte that may start it makes every high byte a place to look.
  int plain[2];
  int plains = 0;
  bool high = false;
  for (int b = 0; b < 256; ++b) {
    if (starts_[b] == 0) continue;
    if (b >= 0x80) {
      high = true;
    } else if (plains < 2) {
      plain[plains++] = b;
    } else {
      plains = 3;
    }
  }
  uint64_t fold = 0;
  if (plains == 2 && (plain[0] ^ plain[1]) == 0x20) {
    fold = 0x20;
  } else if (plains != 1) {
    return;
  }
  word_scan_ = std::endian::native == std::endian::little;
  word_fold_ = fold * 0x0101010101010101u;
  word_key_ = static_cast<uint64_t>(plain[0] | fold) * 0x0101010101010101u;
  word_high_ = high ? 0x8080808080808080u : 0;
}

bool FormPattern::Begins(const uint8_t* stored, int capacity) const {
  FormCursor x(stored + 1, stored + 1 + std::min<int>(stored[0], capacity));
  for (const char f : form_) {
    if (x.Next() != static_cast<uint8_t>(f)) return false;
  }
  return true;
}

bool FormPattern::OccursIn(const uint8_t* stored, int capacity) const {
  const uint8_t* text = stored + 1;
  const uint8_t* end = text + std::min<int>(stored[0], capacity);
  const uint8_t* at = text;
  // Eight bytes at a time, the places where the pattern's first byte may stand are found without
  // looking at each byte; every place found is then looked at as below.
  if (word_scan_) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    for (; end - at >= 8; at += 8) {
      uint64_t word;
      std::memcpy(&word, at, 8);
      const uint64_t differs = (word | word_fold_) ^ word_key_;
      // A bit for each byte that matches the key (and perhaps one above it), or is a high byte
      // when those may start the pattern.
      uint64_t hits = ((differs - kOnes) & ~differs & kHighs) | (word & word_high_);
      for (; hits != 0; hits &= hits - 1) {
        if (MatchesFrom(at + std::countr_zero(hits) / 8, end)) return true;
      }
    }
  }
  for (; at < end; ++at) {
    if (MatchesFrom(at, end)) return true;
  }
  return false;
}

bool FormPattern::MatchesFrom(const uint8_t* at, const uint8_t* end) const {
  const uint8_t starts = starts_[*at];
  if (starts == 0) return false;
  if (at + 1 < end && !MayStartAt(at[0], at[1])) return false;
  return ((starts & 1) && StandsAt(at, end, 0)) || ((starts & 2) && StandsAt(at, end, 1));
}

bool FormPattern::StandsAt(const uint8_t* from, const uint8_t* end, int half) const {
  const FormTable& t = Forms();
  const char* want = form_.data();
  const char* const want_end = want + form_.size();
  for (int i = half; i < t.length[*from]; ++i) {
    if (want == want_end) return true;
    if (t.text[*from][i] != *want++) return false;
  }
  for (const uint8_t* at = from + 1; want < want_end; ++at) {
    if (at == end) return false;
    const uint8_t b = *at;
    const int length = t.length[b];
    if (length == 0) continue;
    if (t.text[b][0] != *want++) return false;
    if (length == 2 && want < want_end && t.text[b][1] != *want++) return false;
  }
  return true;
}

}  // namespace customers
