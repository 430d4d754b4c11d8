// The screen image the views draw into: a grid of cells, each a CP437 byte and an attribute byte,
// like the PC's text screen. A Canvas is one view's part of it: local coordinates, clipped to the
// view and to everything that contains it, so a view can never paint outside its owner.
#ifndef FRISTWARTE_TUI_CELL_BUFFER_H_
#define FRISTWARTE_TUI_CELL_BUFFER_H_

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_cell.h"
#include "tui/geometry.h"

namespace tui {

using Cell = platform::ScreenCell;

class CellBuffer {
 public:
  CellBuffer() = default;
  CellBuffer(int width, int height) { Resize(width, height); }

  void Resize(int width, int height);
  void Clear(Cell blank = {' ', 0x07});
  int width() const { return width_; }
  int height() const { return height_; }
  Cell& at(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  const Cell& at(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
  const std::vector<Cell>& cells() const { return cells_; }

  // The characters of one row as CP437 bytes, and as UTF-8 for comparing with literal lines.
  std::string RowCp437(int y) const;
  std::string RowUtf8(int y) const;
  // The attributes of a row as two hex digits each, for tests that compare colours.
  std::string RowAttrs(int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

class Canvas {
 public:
  // origin: the screen position of local (0,0); clip: the screen area that may be painted.
  Canvas(CellBuffer* buffer, Point origin, Rect clip);

  // The canvas of a child whose bounds are given in this canvas's coordinates.
  Canvas Sub(const Rect& local_bounds) const;
  // This canvas, with its clip narrowed to a local area.
  Canvas Clipped(const Rect& local_area) const;

  void Put(int x, int y, uint8_t ch, uint8_t attr);
  void PutAttr(int x, int y, uint8_t attr);
  void Fill(const Rect& local, uint8_t ch, uint8_t attr);
  void FillRow(int x, int y, int count, uint8_t ch, uint8_t attr);
  // Writes CP437 text from (x, y), at most max columns; returns the columns written.
  int Text(int x, int y, std::string_view cp437, uint8_t attr, int max = INT_MAX);
  // Writes a text with hot-key marks: the tildes are not shown and switch between the normal and
  // the hot attribute. Returns the columns written.
  int HotText(int x, int y, std::string_view text, uint8_t normal, uint8_t hot, int max = INT_MAX);
  // Darkens an area as a shadow: its characters stay, their attribute becomes attr.
  void Shade(const Rect& local, uint8_t attr);
  // The cell at a local position, or nullptr outside the clip.
  const Cell* Peek(int x, int y) const;

  Point origin() const { return origin_; }
  const Rect& clip() const { return clip_; }

 private:
  CellBuffer* buffer_;
  Point origin_;
  Rect clip_;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_CELL_BUFFER_H_
