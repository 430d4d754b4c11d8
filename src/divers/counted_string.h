// CountedString, the one text type of the program: CP437 bytes with a declared capacity of at
// most 255. Its stored form, in records and files, is capacity + 1 bytes: the length byte, the
// characters, and zeros after them.
#ifndef FRISTWARTE_DIVERS_COUNTED_STRING_H_
#define FRISTWARTE_DIVERS_COUNTED_STRING_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace divers {

template <int Capacity>
class CountedString {
  static_assert(Capacity >= 0 && Capacity <= 255, "a counted string holds at most 255 bytes");

 public:
  static constexpr int kCapacity = Capacity;
  static constexpr int kStoredSize = Capacity + 1;

  CountedString() { bytes_.fill(0); }
  // Assignment from text cuts it at the capacity.
  CountedString(std::string_view cp437) { Assign(cp437); }  // NOLINT: implicit on purpose
  CountedString(const char* cp437) { Assign(cp437); }       // NOLINT
  template <int Other>
  CountedString(const CountedString<Other>& other) {  // NOLINT
    Assign(other.view());
  }

  void Assign(std::string_view cp437) {
    bytes_.fill(0);
    const size_t n = std::min<size_t>(cp437.size(), Capacity);
    std::memcpy(bytes_.data() + 1, cp437.data(), n);
    bytes_[0] = static_cast<uint8_t>(n);
  }

  int length() const { return bytes_[0]; }
  bool empty() const { return bytes_[0] == 0; }
  static constexpr int capacity() { return Capacity; }
  std::string_view view() const {
    return {reinterpret_cast<const char*>(bytes_.data() + 1), bytes_[0]};
  }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT

  // The character at a 1-based position, as the program's texts count. REQUIRES: 1 <= pos <=
  // length().
  uint8_t at(int pos) const { return bytes_[pos]; }

  // Appends when there is room; a full text stays as it is.
  void Append(char c) {
    if (bytes_[0] < Capacity) bytes_[++bytes_[0]] = static_cast<uint8_t>(c);
  }
  void Append(std::string_view cp437) {
    for (char c : cp437) Append(c);
  }

  // The stored form in place (length byte first), for a view that shows the text as it changes.
  const uint8_t* stored() const { return bytes_.data(); }
  // Writes the stored form: kStoredSize bytes.
  void StoreTo(uint8_t* out) const { std::memcpy(out, bytes_.data(), kStoredSize); }
  // Reads a stored form. A length byte beyond the capacity is cut to it; bytes after the text
  // carry no meaning and are not kept.
  static CountedString LoadFrom(const uint8_t* in) {
    const int n = std::min<int>(in[0], Capacity);
    return CountedString(std::string_view(reinterpret_cast<const char*>(in + 1), n));
  }

  friend bool operator==(const CountedString& a, const CountedString& b) {
    return a.view() == b.view();
  }
  friend bool operator==(const CountedString& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<uint8_t, kStoredSize> bytes_;
};

using Text = CountedString<255>;

}  // namespace divers

#endif  // FRISTWARTE_DIVERS_COUNTED_STRING_H_
