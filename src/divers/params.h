// The command line as the program sees it: its parameters (one argument is one parameter, held
// as CP437 text), the lookup of a parameter by name, and the information switch "?".
#ifndef FRISTWARTE_DIVERS_PARAMS_H_
#define FRISTWARTE_DIVERS_PARAMS_H_

#include <string>
#include <string_view>
#include <vector>

#include "divers/counted_string.h"

namespace divers {

// How a parameter's value is returned: in capitals without blanks, as the DOS program did, or
// as typed (letter case and inner blanks kept), for a value that names a file on this host.
enum class ValueForm { kCapitals, kAsTyped };

// The program's parameters (CP437 texts, without the program's name) and what they switch. The
// helpers' start-up builds them from the command line and the program state keeps them; a test
// builds its own.
class CommandLine {
 public:
  CommandLine() = default;
  explicit CommandLine(std::vector<std::string> parameters);

  const std::vector<std::string>& parameters() const { return parameters_; }

  // Looks a parameter up by name (at most 15 characters, any letter case). A parameter matches
  // when, with its blanks removed and upper-cased, it contains "/NAME", else "-NAME", else
  // "NAME"; the first parameter that matches decides and later ones are not looked at. After the
  // match a ":" or "=" introduces the value, which runs up to the next "/" or "-" and is returned
  // in capitals; otherwise the value is empty. Returns false (value empty) when no parameter
  // matches. With ValueForm::kAsTyped the value is the same stretch of the parameter as typed:
  // its letters in their case and its inner blanks kept, the blanks at either end dropped.
  bool ParamValue(std::string_view name, Text* value = nullptr,
                  ValueForm form = ValueForm::kCapitals) const;

  // True when the parameter "?" was given: the units then write their start-up information on
  // the console.
  bool info_mode() const { return info_mode_; }

 private:
  std::vector<std::string> parameters_;
  bool info_mode_ = false;
};

}  // namespace divers

#endif  // FRISTWARTE_DIVERS_PARAMS_H_
