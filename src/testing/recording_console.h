// A console that records what is written (as CP437) and answers reads from a script; a test
// hands it to what it tests.
#ifndef FRISTWARTE_TESTING_RECORDING_CONSOLE_H_
#define FRISTWARTE_TESTING_RECORDING_CONSOLE_H_

#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"

namespace fwtest {

class RecordingConsole : public platform::Console {
 public:
  RecordingConsole() = default;
  RecordingConsole(const RecordingConsole&) = delete;
  RecordingConsole& operator=(const RecordingConsole&) = delete;

  void Write(std::string_view cp437) override { text_.append(cp437); }
  bool ReadLine(std::string* line) override {
    ++line_reads_;
    if (input_lines_.empty()) return false;
    *line = input_lines_.front();
    input_lines_.pop_front();
    return true;
  }
  bool ReadKey(char* key) override {
    if (input_keys_.empty()) return false;
    *key = input_keys_.front();
    input_keys_.pop_front();
    return true;
  }
  // A recording console stands for a console phase without a terminal.
  bool ReadsFromTerminal() const override { return false; }
  void Delay(int milliseconds) override { delayed_ms_ += milliseconds; }
  void Flush() override {}

  // Everything written so far, as CP437.
  const std::string& text() const { return text_; }
  // The written text split at line ends (a last line without an end is included).
  std::vector<std::string> Lines() const;
  void Clear() { text_.clear(); }
  void AddInputLine(std::string line) { input_lines_.push_back(std::move(line)); }
  void AddKeys(std::string keys) {
    input_keys_.insert(input_keys_.end(), keys.begin(), keys.end());
  }
  int line_reads() const { return line_reads_; }
  int delayed_ms() const { return delayed_ms_; }

 private:
  std::string text_;
  std::deque<std::string> input_lines_;
  std::deque<char> input_keys_;
  int line_reads_ = 0;
  int delayed_ms_ = 0;
};

inline std::vector<std::string> RecordingConsole::Lines() const {
  std::vector<std::string> lines;
  std::string current;
  for (char c : text_) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

}  // namespace fwtest

#endif  // FRISTWARTE_TESTING_RECORDING_CONSOLE_H_
