/*
 * Changes the set of enabled commands and notes whether it really became different; requests that
 * alter nothing leave the flag alone.
 */
#include "tui/command_set.h"

namespace tui {

void EnabledCommands::Change(uint16_t command, bool enable) {
  if (set_.Has(command) == enable) return;
  if (enable) {
    set_.Add(command);
  } else {
    set_.Remove(command);
  }
  changed_ = true;
}

void EnabledCommands::Enable(std::initializer_list<uint16_t> commands) {
  for (uint16_t c : commands) Change(c, true);
}

void EnabledCommands::Disable(std::initializer_list<uint16_t> commands) {
  for (uint16_t c : commands) Change(c, false);
}

void EnabledCommands::Replace(const CommandSet& commands) {
  if (set_ == commands) return;
  set_ = commands;
  changed_ = true;
}

// Reading resets the flag, so several changes in a row are reported once.
bool EnabledCommands::TakeChanged() {
  const bool changed = changed_;
  changed_ = false;
  return changed;
}

}  // namespace tui
