// The base of the input lines' validators. A validator judges the text of its input line when the
// line is left (with the line's validate option) and when its dialog closes with a command other
// than Cancel; it never rewrites the text. The program's date, weekday and name validators derive
// from it and replace the validity test and the error report.
#ifndef FRISTWARTE_TUI_VALIDATOR_H_
#define FRISTWARTE_TUI_VALIDATOR_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/dialog_host.h"

namespace tui {

// Values of the status word.
constexpr uint16_t kVsOk = 0;
constexpr uint16_t kVsSyntax = 1;  // the validator itself is not usable

// Bits of the options word.
constexpr uint16_t kVoFill = 0x0001;
constexpr uint16_t kVoTransfer = 0x0002;
constexpr uint16_t kVoOnAppend = 0x0004;

enum class TransferDirection { kGet, kSet };

// Whether IsValidInput may complete a partial text.
enum class AutoFill { kAllow, kSuppress };

class Validator {
 public:
  // Both words start at 0.
  Validator() = default;
  virtual ~Validator() = default;
  Validator(const Validator&) = delete;
  Validator& operator=(const Validator&) = delete;

  // The full test of a text (CP437). The base accepts everything.
  virtual bool IsValid(std::string_view text);
  // Shows why a text was refused, usually as a message box in the host. The base shows nothing.
  virtual void Error(DialogHost& host);
  // The test of a partial text while it is typed; may complete it with AutoFill::kAllow.
  // The base accepts everything and changes nothing.
  virtual bool IsValidInput(std::string* text, AutoFill fill);
  // Exchanges the line's data in a form of the validator's own: returns the bytes it used, 0
  // when it leaves the transfer to the input line (the base always does).
  virtual size_t Transfer(std::string* text, void* buffer, TransferDirection direction);

  // IsValid, and Error in the host when the text is refused. Returns the verdict.
  bool Validate(DialogHost& host, std::string_view text);

  uint16_t status() const { return status_; }
  void set_status(uint16_t status) { status_ = status; }
  uint16_t options() const { return options_; }
  void set_options(uint16_t options) { options_ = options; }

 private:
  uint16_t status_ = 0;
  uint16_t options_ = 0;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_VALIDATOR_H_
