// The texts entered into input lines with a history, remembered per history id for as long as
// the program runs: the program owns one store (Program::history()) and the history buttons and
// their drop-down lists read and fill it.
#ifndef FRISTWARTE_TUI_HISTORY_STORE_H_
#define FRISTWARTE_TUI_HISTORY_STORE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

// At most this many texts are kept per id; the oldest is dropped beyond it.
constexpr int kHistoryLimit = 20;
// Texts are cut to the capacity of a counted string.
constexpr size_t kHistoryTextMax = 255;

class HistoryStore {
 public:
  // Records a CP437 text under an id as the most recent one. An empty text is ignored; a text
  // that is already there moves to the front instead of being kept twice.
  void Add(uint8_t id, std::string_view cp437);
  // The number of texts of an id.
  int Count(uint8_t id) const { return static_cast<int>(lists_[id].size()); }
  // The text at index (0 = the most recent); the empty text outside [0, Count(id)).
  std::string Entry(uint8_t id, int index) const;

 private:
  // The texts of every id, most recent first.
  std::array<std::vector<std::string>, 256> lists_;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_HISTORY_STORE_H_
