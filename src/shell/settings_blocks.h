// The six blocks the program keeps in its settings file, in the order they are registered (the
// order fixes their places in the file). Each block is the exact byte image that is stored, with
// typed accessors, so that every settings file keeps its layout byte for byte.
#ifndef FRISTWARTE_SHELL_SETTINGS_BLOCKS_H_
#define FRISTWARTE_SHELL_SETTINGS_BLOCKS_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "divers/counted_string.h"
#include "divers/little_endian.h"

namespace shell {

// The check's deadlines and rhythm, 39 bytes:
//   0 CheckInterval (i32)   4 ReferenceDay (u8, 0 Montag .. 6 Sonntag)   5 Dynamic (u8)
//   6 ReminderLead (i32)   10 InWorkDeadline (i32)   14 DunningDeadline (i32)
//  18 NoticeDeadline (i32) 22 LastCheck (day number)  26 StampAtLastCheck (day i32, ticks i32)
//  34 StandardDeadline (i32)  38 AutoOpenLists (u8)
struct TimingSettings {
  static constexpr int kSize = 39;
  std::array<uint8_t, kSize> bytes;

  // The built-in defaults: 7, Samstag, dynamisch, 7, 1, 3, 60, never checked, 21, open lists.
  TimingSettings();

  int32_t CheckInterval() const { return divers::GetI32(&bytes[0]); }
  void SetCheckInterval(int32_t v) { divers::PutI32(&bytes[0], v); }
  uint8_t ReferenceDay() const { return bytes[4]; }
  void SetReferenceDay(uint8_t v) { bytes[4] = v; }
  bool Dynamic() const { return bytes[5] != 0; }
  void SetDynamic(bool v) { bytes[5] = v ? 1 : 0; }
  int32_t ReminderLead() const { return divers::GetI32(&bytes[6]); }
  void SetReminderLead(int32_t v) { divers::PutI32(&bytes[6], v); }
  int32_t InWorkDeadline() const { return divers::GetI32(&bytes[10]); }
  void SetInWorkDeadline(int32_t v) { divers::PutI32(&bytes[10], v); }
  int32_t DunningDeadline() const { return divers::GetI32(&bytes[14]); }
  void SetDunningDeadline(int32_t v) { divers::PutI32(&bytes[14], v); }
  int32_t NoticeDeadline() const { return divers::GetI32(&bytes[18]); }
  void SetNoticeDeadline(int32_t v) { divers::PutI32(&bytes[18], v); }
  int32_t LastCheck() const { return divers::GetI32(&bytes[22]); }
  void SetLastCheck(int32_t v) { divers::PutI32(&bytes[22], v); }
  int32_t StampDayAtLastCheck() const { return divers::GetI32(&bytes[26]); }
  int32_t StampTicksAtLastCheck() const { return divers::GetI32(&bytes[30]); }
  void SetStampAtLastCheck(int32_t day, int32_t ticks) {
    divers::PutI32(&bytes[26], day);
    divers::PutI32(&bytes[30], ticks);
  }
  int32_t StandardDeadline() const { return divers::GetI32(&bytes[34]); }
  void SetStandardDeadline(int32_t v) { divers::PutI32(&bytes[34], v); }
  bool AutoOpenLists() const { return bytes[38] != 0; }
  void SetAutoOpenLists(bool v) { bytes[38] = v ? 1 : 0; }
};

// The look of the desktop, 1288 bytes:
//   0 stored flag (u8)   1 mouse buttons swapped (u8)   2 double-click interval in ticks (u16)
//   4 background text (1024 bytes, CP437, lines ended by CR LF)   1028 bytes used of it (u16)
//   1030 application palette (counted string, capacity 255)   1286 screen mode word (u16)
struct DesktopSettings {
  static constexpr int kSize = 1288;
  static constexpr int kPatternCapacity = 1024;
  std::array<uint8_t, kSize> bytes;

  // The defaults: not stored, buttons not swapped, interval 8, the default pattern (243 bytes),
  // empty palette, mode word 0.
  DesktopSettings();

  bool Stored() const { return bytes[0] != 0; }
  void SetStored(bool v) { bytes[0] = v ? 1 : 0; }
  bool MouseSwapped() const { return bytes[1] != 0; }
  void SetMouseSwapped(bool v) { bytes[1] = v ? 1 : 0; }
  uint16_t DoubleClickTicks() const { return divers::GetU16(&bytes[2]); }
  void SetDoubleClickTicks(uint16_t v) { divers::PutU16(&bytes[2], v); }
  const uint8_t* Pattern() const { return &bytes[4]; }
  uint16_t PatternLength() const { return divers::GetU16(&bytes[1028]); }
  // Stores a pattern (cut to 1024 bytes); the rest of the text area becomes zero.
  void SetPattern(std::string_view cp437);
  divers::Text Palette() const { return divers::Text::LoadFrom(&bytes[1030]); }
  void SetPalette(const divers::Text& palette) { palette.StoreTo(&bytes[1030]); }
  uint16_t ScreenMode() const { return divers::GetU16(&bytes[1286]); }
  void SetScreenMode(uint16_t v) { divers::PutU16(&bytes[1286], v); }
};

// The default background: nine lines of 25 box-drawing characters, each ended by CR LF.
std::string_view DefaultPattern();

// Three printer blocks, kept only so that the file keeps their places: loaded, never written and
// never interpreted.
struct PrinterSelection {
  static constexpr int kSize = 258;  // 0 printer name (counted string, capacity 255), 256 two bytes
  std::array<uint8_t, kSize> bytes;
  PrinterSelection();
};

struct PrinterDefinition {
  static constexpr int kSize = 1848;  // 30 slots of 60 bytes (capacity 59), 1800 twelve i32
  static constexpr int kSlotSize = 60;
  std::array<uint8_t, kSize> bytes;
  PrinterDefinition();
};

struct PrintOptions {
  static constexpr int kSize = 26;
  std::array<uint8_t, kSize> bytes;
  PrintOptions();
};

// The base name of the database files (counted string, capacity 255, 256 bytes); empty until the
// program derives it from its own name.
struct DatabaseNameBlock {
  static constexpr int kSize = 256;
  std::array<uint8_t, kSize> bytes{};
  divers::Text Name() const { return divers::Text::LoadFrom(bytes.data()); }
  void SetName(const divers::Text& name) { name.StoreTo(bytes.data()); }
};

// The stored layouts: each block is exactly its bytes in the settings file.
static_assert(sizeof(TimingSettings) == 39);
static_assert(sizeof(DesktopSettings) == 1288);
static_assert(sizeof(PrinterSelection) == 258);
static_assert(sizeof(PrinterDefinition) == 1848);
static_assert(sizeof(PrintOptions) == 26);
static_assert(sizeof(DatabaseNameBlock) == 256);

// The blocks of the run (the program state holds them), registered with the settings file in
// this order.
struct SettingsBlocks {
  TimingSettings timing;
  DesktopSettings desktop;
  PrinterSelection printer_selection;
  PrinterDefinition printer_definition;
  PrintOptions print_options;
  DatabaseNameBlock database_name;
};

}  // namespace shell

#endif  // FRISTWARTE_SHELL_SETTINGS_BLOCKS_H_
