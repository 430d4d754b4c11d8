// A record file with an 8-byte header extension, given as data the way the customer files keep
// their stamp. Tests and fuzz targets use it to show that the extension takes part in every
// open and rebuild.
#ifndef FRISTWARTE_TESTING_STAMPED_RECORD_FILE_H_
#define FRISTWARTE_TESTING_STAMPED_RECORD_FILE_H_

#include <array>
#include <cstdint>
#include <string>

#include "persistence/record_file.h"

namespace fwtest {

class StampedRecordFile : public persistence::RecordFile {
 public:
  static constexpr uint16_t kStampSize = 8;
  using Stamp = std::array<uint8_t, kStampSize>;

  void SetStampedHeader(std::string_view text) { SetHeader(text, kStampSize); }

  Stamp stamp() const {
    Stamp out{};
    const std::string_view bytes = header_extension();
    for (size_t i = 0; i < out.size() && i < bytes.size(); ++i) {
      out[i] = static_cast<uint8_t>(bytes[i]);
    }
    return out;
  }
  void set_stamp(const Stamp& stamp) {
    set_header_extension(std::string(stamp.begin(), stamp.end()));
  }
};

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_STAMPED_RECORD_FILE_H_
