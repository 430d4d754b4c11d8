#include "divers/params.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "divers/text_helpers.h"

namespace divers {
namespace {

// The parameter as it is compared: without blanks, in capitals. at[i] is the position in the
// parameter of the compared form's character i, and at[size] the parameter's end.
std::string Normalised(std::string_view parameter, std::vector<size_t>* at) {
  std::string out;
  at->clear();
  for (size_t i = 0; i < parameter.size(); ++i) {
    if (parameter[i] == ' ') continue;
    out.push_back(UpCaseChar(parameter[i]));
    at->push_back(i);
  }
  at->push_back(parameter.size());
  return out;
}

// The parameter's text from position first up to last, without the blanks at either end.
std::string_view Trimmed(std::string_view parameter, size_t first, size_t last) {
  std::string_view text = parameter.substr(first, last - first);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

CommandLine::CommandLine(std::vector<std::string> parameters) : parameters_(std::move(parameters)) {
  info_mode_ = ParamValue("?");
}

bool CommandLine::ParamValue(std::string_view name, Text* value, ValueForm form) const {
  if (value) *value = Text();
  std::string bare;
  for (char c : name.substr(0, 15)) bare.push_back(UpCaseChar(c));
  const std::string forms[] = {"/" + bare, "-" + bare, bare};
  std::vector<size_t> at;
  for (const std::string& parameter : parameters_) {
    const std::string p = Normalised(parameter, &at);
    for (const std::string& form_of_name : forms) {
      const size_t hit = p.find(form_of_name);
      if (hit == std::string::npos) continue;
      const size_t rest = hit + form_of_name.size();
      if (value && rest < p.size() && (p[rest] == ':' || p[rest] == '=')) {
        const size_t first = rest + 1;
        const size_t last = std::min(p.find_first_of("/-", first), p.size());
        *value = form == ValueForm::kCapitals
                     ? Text(std::string_view(p).substr(first, last - first))
                     : Text(Trimmed(parameter, at[first], at[last]));
      }
      return true;
    }
  }
  return false;
}

}  // namespace divers
