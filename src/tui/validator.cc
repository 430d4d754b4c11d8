/*
 * Supplies permissive defaults for the virtual hooks; Validate combines IsValid and Error, so
 * overriding those two is enough to refuse a text.
 */
#include "tui/validator.h"

namespace tui {

bool Validator::IsValid(std::string_view) { return true; }

void Validator::Error(DialogHost&) {}

bool Validator::IsValidInput(std::string*, AutoFill) { return true; }

size_t Validator::Transfer(std::string*, void*, TransferDirection) { return 0; }

bool Validator::Validate(DialogHost& host, std::string_view text) {
  if (IsValid(text)) return true;
  Error(host);
  return false;
}

}  // namespace tui
