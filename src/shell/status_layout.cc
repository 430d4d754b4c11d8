#include "shell/status_layout.h"

#include <algorithm>

namespace shell {
namespace {

// The labels of the counter items as they are drawn, without the hot-key marks.
constexpr int kLabelLength[3] = {10, 13, 9};  // "Mahnungen:", "Erinnerungen:", "Hinweise:"
constexpr const char* kLabels[3] = {"~M~ahnungen:", "~E~rinnerungen:", "~H~inweise:"};
// " F1-Hilfe " comes first.
constexpr int kHelpItemWidth = 10;
constexpr int kCounterMinimum = 3;
constexpr int kNameMinimum = 8;

}  // namespace

std::string CounterItemText(int counter, int columns) {
  // The item is drawn with a blank before and after its text; the counter view covers the blanks
  // after the label up to the item's end.
  return std::string(kLabels[counter]) + std::string(static_cast<size_t>(std::max(1, columns) - 1), ' ');
}

StatusLayout LayOutStatusLine(int width, const std::array<int, 3>& digits, int name_length) {
  StatusLayout l;
  std::array<int, 3> item_end{};
  int x = kHelpItemWidth;
  for (int i = 0; i < 3; ++i) {
    StatusLayout::Place& c = l.counters[i];
    c.width = std::max(kCounterMinimum, digits[i]);
    c.x = x + 1 + kLabelLength[i];
    x = c.x + c.width;
    item_end[i] = x;
  }
  l.name.width = std::max(kNameMinimum, name_length);
  l.name.x = width - l.name.width;
  l.heap.width = kHeapViewWidth;
  l.heap.x = l.name.x - 2 - kHeapViewWidth;

  // The right-hand indicators keep one blank column after the last counter.
  const int left_end = item_end[2];
  if (left_end + 1 > l.heap.x) l.heap.shown = false;
  if (!l.heap.shown && left_end + 1 > l.name.x) l.name.shown = false;
  if (!l.name.shown) {
    for (int i = 2; i >= 0 && item_end[i] > width; --i) l.counters[i].shown = false;
  }
  return l;
}

}  // namespace shell
