/*
 * Keeps each id's list in order by erasing an equal text before inserting at the front, so one
 * search and one shift within the limit of 20 do the whole work.
 */
#include "tui/history_store.h"

#include <algorithm>

namespace tui {

void HistoryStore::Add(uint8_t id, std::string_view cp437) {
  if (cp437.empty()) return;
  // Cut before the search, so that a long text matches its stored form.
  const std::string text(cp437.substr(0, kHistoryTextMax));
  std::vector<std::string>& list = lists_[id];
  auto it = std::find(list.begin(), list.end(), text);
  if (it != list.end()) list.erase(it);
  list.insert(list.begin(), text);
  if (list.size() > static_cast<size_t>(kHistoryLimit)) list.resize(kHistoryLimit);
}

std::string HistoryStore::Entry(uint8_t id, int index) const {
  const std::vector<std::string>& list = lists_[id];
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[static_cast<size_t>(index)];
}

}  // namespace tui
