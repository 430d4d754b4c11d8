// Where the status line's items and indicators go for the figures they show. The line holds, from
// the left, "F1-Hilfe" and the three counter items; from the right, the database name and, two
// columns before it, the free memory. Every counter is shown whole: its item gets as many columns
// as the figure needs (at least three), and the database name as many as the name has (at least
// eight). When the line is too narrow, the least important indicators go first: the free memory,
// then the database name, then the counters from the right; what is left never overlaps.
#ifndef FRISTWARTE_SHELL_STATUS_LAYOUT_H_
#define FRISTWARTE_SHELL_STATUS_LAYOUT_H_

#include <array>
#include <string>

namespace shell {

inline constexpr int kHeapViewWidth = 12;

struct StatusLayout {
  struct Place {
    bool shown = true;
    int x = 0;  // first column
    int width = 0;
    bool operator==(const Place&) const = default;
  };
  std::array<Place, 3> counters;  // dunning notices, reminders, notices
  Place heap;
  Place name;
  bool operator==(const StatusLayout&) const = default;
};

// width: the status line's columns; digits: the length of each counter's text; name_length: that
// of the database name shown.
StatusLayout LayOutStatusLine(int width, const std::array<int, 3>& digits, int name_length);

// The status line item of a counter (0 dunning notices, 1 reminders, 2 notices) whose figure has
// the columns given: its label and the blanks the counter view covers.
std::string CounterItemText(int counter, int columns);

}  // namespace shell

#endif  // FRISTWARTE_SHELL_STATUS_LAYOUT_H_
