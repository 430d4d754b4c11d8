// A record file with an 8-byte header extension, built the way the customer files extend the
// header: the overrides call the record file's operation first and then transfer their bytes.
// Tests and fuzz targets use it to show that the extension takes part in every rebuild.
#ifndef FRISTWARTE_TESTING_STAMPED_RECORD_FILE_H_
#define FRISTWARTE_TESTING_STAMPED_RECORD_FILE_H_

#include <array>
#include <cstdint>

#include "persistence/record_file.h"
#include "platform/console.h"

namespace fwtest {

class StampedRecordFile : public persistence::RecordFile {
 public:
  static constexpr uint16_t kStampSize = 8;

  void SetStampedHeader(std::string_view text) {
    SetHeader(text);
    ExtendHeader(kStampSize);
  }
  void WriteHeader() override {
    persistence::RecordFile::WriteHeader();
    if (WriteBytes(stamp.data(), stamp.size()) != 0) {
      console().WriteLine("K WriteHeader-Fehler");
      ClearIntact();
    }
  }
  void ReadHeader() override {
    persistence::RecordFile::ReadHeader();
    if (ReadBytes(stamp.data(), stamp.size()) != 0) {
      console().WriteLine("K ReadHeader-Fehler");
      ClearIntact();
    }
  }

  std::array<uint8_t, kStampSize> stamp{};
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_STAMPED_RECORD_FILE_H_
