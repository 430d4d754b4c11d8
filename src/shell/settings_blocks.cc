/*
 * Gives each settings block its default contents. A block is a plain byte array whose fields lie
 * at fixed offsets, written through setters or directly. Most constructors clear the array first,
 * so bytes that no field covers are zero; the print options copy a complete image instead.
 */
#include "shell/settings_blocks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cp437.h"

namespace shell {
namespace {

// Slot n starts at n * kSlotSize. The text's capacity is one less than the slot's size, so that
// the count fits in as well.
void PutSlot(PrinterDefinition* def, int slot, std::string_view text) {
  divers::CountedString<PrinterDefinition::kSlotSize - 1>(text).StoreTo(
      &def->bytes[slot * PrinterDefinition::kSlotSize]);
}

}  // namespace

TimingSettings::TimingSettings() {
  bytes.fill(0);
  SetCheckInterval(7);
  SetReferenceDay(5);
  SetDynamic(true);
  SetReminderLead(7);
  SetInWorkDeadline(1);
  SetDunningDeadline(3);
  SetNoticeDeadline(60);
  SetLastCheck(0);
  SetStampAtLastCheck(0, 0);
  SetStandardDeadline(21);
  SetAutoOpenLists(true);
}

DesktopSettings::DesktopSettings() {
  bytes.fill(0);
  SetDoubleClickTicks(8);
  SetPattern(DefaultPattern());
}

// Text beyond the capacity is cut, and the stored length is that of the cut text. The clearing
// removes the rest of a longer earlier pattern. It also comes before the copy, so the argument
// must not point into this block's own pattern.
void DesktopSettings::SetPattern(std::string_view cp437) {
  const size_t n = std::min<size_t>(cp437.size(), kPatternCapacity);
  std::memset(&bytes[4], 0, kPatternCapacity);
  std::memcpy(&bytes[4], cp437.data(), n);
  divers::PutU16(&bytes[1028], static_cast<uint16_t>(n));
}

// Converted once, on the first call; the returned view stays valid because the string is static.
// Each line is 25 characters plus CR LF, so the nine lines take 243 bytes in CP437.
std::string_view DefaultPattern() {
  static const std::string pattern = platform::Cp(
      "┌─────┤ └────────┤ ├────┐\r\n"
      "│ ┌ │ └   │  ───┼──┼─ │ │\r\n"
      "│ │ │  │ ┌┘    ┌┘  ───┤ │\r\n"
      "├─┘ ──┐│ │ ┌───┼─┼──  │ │\r\n"
      "┴─┬──┘││ │ ────┤ │ ┌──┘ ┴\r\n"
      "┬ │┌┘ ┴┼────── │┌┘ │  ┌─┬\r\n"
      "├──┴─  │  ────┐ ├──┬────┤\r\n"
      "┴ ──┐ │ │  ──┬─────┤│   ┴\r\n"
      "┬── └─┤ ├────┤   ┌──┴───┬\r\n");
  return pattern;
}

PrinterSelection::PrinterSelection() {
  bytes.fill(0);
  divers::Text("HP Deskjet").StoreTo(bytes.data());
  bytes[256] = 1;
  bytes[257] = 1;
}

PrinterDefinition::PrinterDefinition() {
  bytes.fill(0);
  // The printer's name, its control sequences (reset, page length, line spacing, pitch), then each
  // character set and the font, every name followed by its selection sequence. "#27" stands for
  // the escape character.
  static constexpr std::string_view kSlots[] = {
      "HP Deskjet", "#27E",    "#27&l66P",  "#27&l6D", "#27(s10H", "PC-8",    "#27(10U",
      "PC-850",     "#27(12U", "HP Roman8", "#27(8U",  "Courier",  "#27(s3T",
  };
  int slot = 0;
  for (std::string_view text : kSlots) PutSlot(this, slot++, text);
  static constexpr int32_t kNumbers[] = {160, 80, 40, 200, 100, 100, 120, 60, 60, 90, 45, 45};
  // Consecutive 32-bit values from offset 1800: the fifth, 100, lies at 1816.
  for (int i = 0; i < 12; ++i) divers::PutI32(&bytes[1800 + 4 * i], kNumbers[i]);
}

PrintOptions::PrintOptions() {
  static constexpr uint8_t kDefault[kSize] = {0x08, 0, 0,    0,    0x08, 0,    0,    0, 0,
                                              0,    0, 0,    0x01, 0,    0x50, 0,    0, 0,
                                              0x01, 0, 0x04, 0,    0x01, 0,    0x03, 0};
  std::memcpy(bytes.data(), kDefault, kSize);
}

}  // namespace shell
