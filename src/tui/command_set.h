// The set of enabled commands that a program keeps. Menus, status items and buttons follow it: a
// disabled command greys them and they cannot send it. Every change is announced once, at the next
// idle moment, by the broadcast kCmCommandSetChanged to all views.
#ifndef FRISTWARTE_TUI_COMMAND_SET_H_
#define FRISTWARTE_TUI_COMMAND_SET_H_

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace tui {

class CommandSet {
 public:
  // A new set holds every command.
  CommandSet() { bits_.set(); }
  static CommandSet Empty() {
    CommandSet s;
    s.bits_.reset();
    return s;
  }
  CommandSet(std::initializer_list<uint16_t> commands) {
    for (uint16_t c : commands) bits_.set(c);
  }
  bool Has(uint16_t command) const { return bits_.test(command); }
  void Add(uint16_t command) { bits_.set(command); }
  void Remove(uint16_t command) { bits_.reset(command); }
  friend bool operator==(const CommandSet&, const CommandSet&) = default;

 private:
  std::bitset<65536> bits_;
};

// The enabled commands of one program, and whether they changed since the program last announced
// them. The program owns it (Program::commands()) and its views ask through their owners
// (View::CommandEnabled); a new one holds every command.
class EnabledCommands {
 public:
  bool Has(uint16_t command) const { return set_.Has(command); }
  void Enable(uint16_t command) { Change(command, true); }
  void Disable(uint16_t command) { Change(command, false); }
  void Enable(std::initializer_list<uint16_t> commands);
  void Disable(std::initializer_list<uint16_t> commands);
  const CommandSet& set() const { return set_; }
  void Replace(const CommandSet& commands);

  // True when the set changed since the last call; the program asks at idle time.
  bool TakeChanged();

 private:
  void Change(uint16_t command, bool enable);

  CommandSet set_;
  bool changed_ = false;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_COMMAND_SET_H_
