// Helpers that damage a file of the in-memory file system the way a failing disk or a careless
// user would: one byte changed, the file cut short, random bytes appended.
#ifndef FRISTWARTE_TESTING_FILE_DAMAGE_H_
#define FRISTWARTE_TESTING_FILE_DAMAGE_H_

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "testing/mem_file_system.h"

namespace fwtest {

// REQUIRES: the file exists and offset lies inside it.
inline void SetByte(MemFileSystem& fs, const std::string& path, size_t offset, uint8_t value) {
  std::string bytes = *fs.File(path);
  bytes.at(offset) = static_cast<char>(value);
  fs.SetFile(path, bytes, fs.Mode(path));
}

// REQUIRES: the file exists.
inline void Truncate(MemFileSystem& fs, const std::string& path, size_t length) {
  std::string bytes = *fs.File(path);
  bytes.resize(std::min(length, bytes.size()));
  fs.SetFile(path, bytes, fs.Mode(path));
}

inline std::string RandomBytes(size_t length, uint32_t sample) {
  std::mt19937 random(sample);
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_FILE_DAMAGE_H_
