// The command line as the program sees it: its parameters (one argument is one parameter, held
// as CP437 text), the lookup of a parameter by name, and the information switch "?".
#ifndef FRISTWARTE_DIVERS_PARAMS_H_
#define FRISTWARTE_DIVERS_PARAMS_H_

#include <string>
#include <string_view>
#include <vector>

#include "divers/counted_string.h"

namespace divers {

// Sets the program's parameters (CP437 texts, without the program's name). The helpers'
// start-up sets them from the command line; tests set them directly.
void SetProgramParameters(std::vector<std::string> parameters);
const std::vector<std::string>& ProgramParameters();

// Looks a parameter up by name (at most 15 characters, any letter case). A parameter matches
// when, with its blanks removed and upper-cased, it contains "/NAME", else "-NAME", else "NAME";
// the first parameter that matches decides and later ones are not looked at. After the match a
// ":" or "=" introduces the value, which runs up to the next "/" or "-" and is returned in
// capitals; otherwise the value is empty. Returns false (value empty) when no parameter matches.
bool ParamValue(std::string_view name, Text* value = nullptr);

// True when the parameter "?" was given: the units then write their start-up information on the
// console. Set by the helpers' start-up; false before it.
bool InfoMode();
void SetInfoMode(bool on);

}  // namespace divers

#endif  // FRISTWARTE_DIVERS_PARAMS_H_
