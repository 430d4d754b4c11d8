/*
 * Finds parameters by text search, with the name and a blank-free copy of each parameter both put
 * through UpCaseChar so that letter case does not matter. The constructor uses the same search
 * once for "?" and keeps the answer.
 */
#include "divers/params.h"

#include <utility>

#include "divers/text_helpers.h"

namespace divers {
namespace {

// The parameter as it is compared: without blanks, in capitals.
std::string Normalised(std::string_view parameter) {
  std::string out;
  for (char c : parameter) {
    if (c != ' ') out.push_back(UpCaseChar(c));
  }
  return out;
}

}  // namespace

CommandLine::CommandLine(std::vector<std::string> parameters) : parameters_(std::move(parameters)) {
  info_mode_ = ParamValue("?");
}

bool CommandLine::ParamValue(std::string_view name, Text* value) const {
  // Cleared first, so that no old text survives a failed lookup or a match without a value.
  if (value) *value = Text();
  std::string bare;
  for (char c : name.substr(0, 15)) bare.push_back(UpCaseChar(c));
  const std::string forms[] = {"/" + bare, "-" + bare, bare};
  for (const std::string& parameter : parameters_) {
    const std::string p = Normalised(parameter);
    for (const std::string& form : forms) {
      const size_t hit = p.find(form);
      if (hit == std::string::npos) continue;
      std::string_view rest = std::string_view(p).substr(hit + form.size());
      // The separator must follow the match directly: "/FAST" matches "F" but has no value.
      if (value && !rest.empty() && (rest[0] == ':' || rest[0] == '=')) {
        rest.remove_prefix(1);
        *value = Text(rest.substr(0, rest.find_first_of("/-")));
      }
      return true;
    }
  }
  return false;
}

}  // namespace divers
