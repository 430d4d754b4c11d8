/*
 * Asks for a search text and works out which record the list should focus next. SearchCustomers
 * keeps the previous text, lets the dialog overwrite the settings and hands both to FindNextMatch,
 * which picks the start index and leaves the comparing to the collection. The settings belong to
 * the caller, and passing the same ones again is what lets a repeated search move on.
 */
#include "dialogs/search.h"

#include <string>
#include <vector>

#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"

namespace dialogs {

std::unique_ptr<tui::Dialog> MakeSearchDialog() {
  using tui::Rect;
  auto d = std::make_unique<tui::Dialog>(Rect(0, 0, 39, 16), "Suche");
  d->set_options(d->options() | tui::kOfCentered);
  d->set_help_ctx(kHcSearch);
  // Text, mode, field and start must be inserted in the order of the members of SearchSettings, as
  // the record is exchanged by position.
  auto* text = d->Insert(std::make_unique<tui::InputLine>(Rect(13, 2, 28, 3), 80));
  d->Insert(std::make_unique<tui::Label>(Rect(2, 2, 12, 3), "~S~uche:", text));
  auto* mode = d->Insert(std::make_unique<tui::RadioButtons>(
      Rect(17, 4, 35, 6), std::vector<std::string>{"streng", "erweitert"}));
  d->Insert(std::make_unique<tui::Label>(Rect(2, 4, 15, 5), "suche ~M~odus", mode));
  auto* field = d->Insert(std::make_unique<tui::RadioButtons>(
      Rect(17, 7, 35, 9), std::vector<std::string>{"Kundennamen", "Kommentar"}));
  d->Insert(std::make_unique<tui::Label>(Rect(2, 7, 15, 8), "suche ~i~m", field));
  auto* start = d->Insert(std::make_unique<tui::RadioButtons>(
      Rect(17, 10, 35, 12), std::vector<std::string>{"Anfang", "Position"}));
  d->Insert(std::make_unique<tui::Label>(Rect(2, 10, 15, 11), "suche a~b~", start));
  d->Insert(
      std::make_unique<tui::Button>(Rect(2, 13, 13, 15), "O~K~", tui::kCmOK, tui::kBfDefault));
  d->Insert(std::make_unique<tui::Button>(Rect(14, 13, 25, 15), "~A~bbruch", tui::kCmCancel,
                                          tui::kBfNormal));
  d->Insert(
      std::make_unique<tui::Button>(Rect(26, 13, 37, 15), "~H~ilfe", tui::kCmHelp, tui::kBfNormal));
  return d;
}

int32_t FindNextMatch(const customers::RecordCollection& coll, int32_t focused,
                      const SearchSettings& settings, std::string_view previous_text) {
  int32_t start = 0;
  // With the focus on 2, the same text starts at 3 and a changed one at 0. The texts are compared
  // exactly, so a change of case alone counts as a new text.
  if (settings.start == SearchSettings::kAfterFocus && settings.text.view() == previous_text) {
    start = focused + 1;
  }
  const int32_t found =
      coll.SearchCustomer(settings.field == SearchSettings::kComment ? 'K' : 'N',
                          settings.mode == SearchSettings::kStrict, settings.text.view(), start);
  // An empty text gives the start itself, which may lie after the last entry.
  return found >= 0 && found < coll.ItemCount() ? found : -1;
}

int32_t SearchCustomers(tui::DialogHost& host, const customers::RecordCollection& coll,
                        int32_t focused, SearchSettings* settings) {
  // Copied before the dialog runs, because OK writes into the same settings; taken later, the two
  // texts would always be equal and a new text would skip the entries up to the focus.
  const divers::CountedString<80> previous = settings->text;
  if (host.ExecuteDialog(MakeSearchDialog(), settings) != tui::kCmOK) return focused;
  const int32_t found = FindNextMatch(coll, focused, *settings, previous.view());
  if (found < 0) {
    tui::MessageBox(host, "\x03Suchtext\r\x03nicht gefunden !",
                    tui::kMfInformation | tui::kMfOKButton);
    return focused;
  }
  return found;
}

}  // namespace dialogs
