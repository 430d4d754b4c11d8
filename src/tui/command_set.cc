#include "tui/command_set.h"

namespace tui {
namespace {

CommandSet& Current() {
  static CommandSet set;
  return set;
}

// Buttons, menus and status items of any view consult the one set and may change it; the
// program announces a change at its next idle moment.
bool g_changed = false;

void Change(uint16_t command, bool enable) {
  if (Current().Has(command) == enable) return;
  if (enable) {
    Current().Add(command);
  } else {
    Current().Remove(command);
  }
  g_changed = true;
}

}  // namespace

bool CommandEnabled(uint16_t command) { return Current().Has(command); }
void EnableCommand(uint16_t command) { Change(command, true); }
void DisableCommand(uint16_t command) { Change(command, false); }
void EnableCommands(std::initializer_list<uint16_t> commands) {
  for (uint16_t c : commands) Change(c, true);
}
void DisableCommands(std::initializer_list<uint16_t> commands) {
  for (uint16_t c : commands) Change(c, false);
}
const CommandSet& CurrentCommands() { return Current(); }
void SetCurrentCommands(const CommandSet& commands) {
  if (Current() == commands) return;
  Current() = commands;
  g_changed = true;
}

bool TakeCommandSetChanged() {
  const bool changed = g_changed;
  g_changed = false;
  return changed;
}

void ResetCommands() {
  Current() = CommandSet();
  g_changed = false;
}

}  // namespace tui
