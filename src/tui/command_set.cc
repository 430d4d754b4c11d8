#include "tui/command_set.h"

#include "tui/program.h"

namespace tui {
namespace {

EnabledCommands* Running() {
  Program* program = TheProgram();
  return program != nullptr ? &program->commands() : nullptr;
}

}  // namespace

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

bool EnabledCommands::TakeChanged() {
  const bool changed = changed_;
  changed_ = false;
  return changed;
}

bool CommandEnabled(uint16_t command) {
  const EnabledCommands* commands = Running();
  return commands == nullptr || commands->Has(command);
}

void EnableCommand(uint16_t command) {
  if (EnabledCommands* commands = Running()) commands->Enable(command);
}

void DisableCommand(uint16_t command) {
  if (EnabledCommands* commands = Running()) commands->Disable(command);
}

void EnableCommands(std::initializer_list<uint16_t> list) {
  if (EnabledCommands* commands = Running()) commands->Enable(list);
}

void DisableCommands(std::initializer_list<uint16_t> list) {
  if (EnabledCommands* commands = Running()) commands->Disable(list);
}

}  // namespace tui
