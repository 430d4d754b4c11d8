// "Suche": the search of the customer list and the due-list windows. It asks for a search text
// and where to look, and gives the index of the next customer whose name or comment holds the
// text. The settings are remembered between searches, so that confirming the same text again
// continues after the customer found last; each list window resets them when it opens.
#ifndef FRISTWARTE_DIALOGS_SEARCH_H_
#define FRISTWARTE_DIALOGS_SEARCH_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "customers/record_collection.h"
#include "divers/counted_string.h"
#include "tui/dialog_host.h"
#include "tui/window.h"

namespace dialogs {

inline constexpr uint16_t kHcSearch = 100;
// The "~S~uchen" button of the list windows.
inline constexpr uint16_t kCmSearch = 1000;

// The search dialog's data record, in the order of its controls; the values a list window
// starts with are the member initialisers.
struct SearchSettings {
  enum Mode : uint16_t { kStrict = 0, kAnywhere = 1 };  // "streng": the field begins with it
  enum Field : uint16_t { kName = 0, kComment = 1 };
  enum Start : uint16_t { kFromFirst = 0, kAfterFocus = 1 };  // "Anfang", "Position"

  divers::CountedString<80> text;
  uint16_t mode = kAnywhere;
  uint16_t field = kName;
  uint16_t start = kAfterFocus;

  void Reset() { *this = SearchSettings(); }
};
static_assert(offsetof(SearchSettings, mode) == 82 && sizeof(SearchSettings) == 88);

std::unique_ptr<tui::Dialog> MakeSearchDialog();

// The index the confirmed settings find in the collection, -1 when nothing matches. The search
// starts at the first entry, or with "Position" after the focused one when the text is the one
// searched before (previous_text); a new text always starts at the first entry.
int32_t FindNextMatch(const customers::RecordCollection& coll, int32_t focused,
                      const SearchSettings& settings, std::string_view previous_text);

// Runs the dialog on the settings and returns the index to focus: the match, or the focused
// index when the dialog was cancelled or nothing was found (which the message box "Suchtext" /
// "nicht gefunden !" says). Both run in the host.
int32_t SearchCustomers(tui::DialogHost& host, const customers::RecordCollection& coll,
                        int32_t focused, SearchSettings* settings);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_SEARCH_H_
