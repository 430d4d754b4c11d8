// Points and rectangles of the text screen. A rectangle runs from its top-left corner a to its
// bottom-right corner b exclusive, so (2,2,60,12) is 58 columns by 10 lines.
#ifndef FRISTWARTE_TUI_GEOMETRY_H_
#define FRISTWARTE_TUI_GEOMETRY_H_

#include <algorithm>

namespace tui {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Rect {
  Point a;
  Point b;

  Rect() = default;
  Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  Rect(Point pa, Point pb) : a(pa), b(pb) {}

  int width() const { return b.x - a.x; }
  int height() const { return b.y - a.y; }
  bool empty() const { return a.x >= b.x || a.y >= b.y; }
  bool Contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  Rect Moved(int dx, int dy) const { return {a.x + dx, a.y + dy, b.x + dx, b.y + dy}; }
  Rect Grown(int dx, int dy) const { return {a.x - dx, a.y - dy, b.x + dx, b.y + dy}; }
  Rect Intersected(const Rect& r) const {
    return {std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x), std::min(b.y, r.b.y)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_GEOMETRY_H_
