/*
 * Builds the dialog for the background pattern and runs it on a copy of the text. The pattern is
 * copied into a fixed record, the host exchanges that record with the memo, and the result is
 * copied back after OK.
 */
#include "dialogs/background_pattern.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "tui/button.h"
#include "tui/label.h"
#include "tui/memo.h"

namespace dialogs {

std::unique_ptr<tui::Dialog> MakeBackgroundPatternDialog() {
  // At a fixed place on the desktop, not centred.
  auto d = std::make_unique<tui::Dialog>(tui::Rect(4, 3, 56, 16), "Hintergrundmuster");
  d->set_help_ctx(kHcBackgroundPattern);
  // The memo is inserted first because its label needs the pointer to it.
  auto* memo = d->Insert(
      std::make_unique<tui::Memo>(tui::Rect(2, 2, 35, 12), nullptr, nullptr, kPatternCapacity));
  d->Insert(std::make_unique<tui::Label>(tui::Rect(2, 1, 12, 2), "~M~uster:", memo));
  d->Insert(std::make_unique<tui::Button>(tui::Rect(38, 2, 50, 4), "~H~ilfe", tui::kCmHelp,
                                          tui::kBfNormal));
  d->Insert(
      std::make_unique<tui::Button>(tui::Rect(38, 6, 50, 8), "O~K~", tui::kCmOK, tui::kBfDefault));
  d->Insert(std::make_unique<tui::Button>(tui::Rect(38, 10, 50, 12), "~A~bbruch", tui::kCmCancel,
                                          tui::kBfNormal));
  return d;
}

bool EditBackgroundPattern(tui::DialogHost& host, std::string* pattern,
                           platform::Console& console) {
  auto data = std::make_unique<BackgroundPatternData>();
  // A pattern longer than the record is cut here, before the copy, or memcpy would write past the
  // text.
  data->length = static_cast<uint16_t>(std::min<size_t>(pattern->size(), kPatternCapacity));
  std::memcpy(data->text, pattern->data(), data->length);
  if (host.ExecuteDialog(MakeBackgroundPatternDialog(), data.get()) != tui::kCmOK) {
    return false;
  }
  uint16_t length = std::min<uint16_t>(data->length, kPatternCapacity);
  // A full record loses its last byte even if nothing was typed: 1024 bytes come back as 1023,
  // with the bell as notice.
  if (length >= kPatternCapacity) {
    console.Write("\x07");
    console.Flush();
    length = kPatternCapacity - 1;
  }
  pattern->assign(reinterpret_cast<const char*>(data->text), length);
  return true;
}

}  // namespace dialogs
