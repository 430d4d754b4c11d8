/*
 * Keeps the screen cells row by row and paints them through canvases, which add their origin to
 * local coordinates and drop whatever falls outside their clip. CellBuffer::at checks no bounds,
 * so the painting methods rely on the clip lying inside the buffer. The Canvas constructor ensures
 * this by intersecting with the buffer's size, and Sub and Clipped only narrow the clip further.
 * That size is read once, so canvases have to be made anew after a Resize.
 */
#include "tui/cell_buffer.h"

#include <cstdio>

#include "platform/cp437.h"

namespace tui {

// The old contents are lost, even where the sizes overlap. Negative sizes count as 0.
void CellBuffer::Resize(int width, int height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  cells_.assign(static_cast<size_t>(width_) * height_, Cell{});
}

void CellBuffer::Clear(Cell blank) { cells_.assign(cells_.size(), blank); }

std::string CellBuffer::RowCp437(int y) const {
  std::string row;
  if (y < 0 || y >= height_) return row;
  row.reserve(width_);
  for (int x = 0; x < width_; ++x) row.push_back(static_cast<char>(at(x, y).ch));
  return row;
}

std::string CellBuffer::RowUtf8(int y) const {
  return platform::Cp437ToUtf8(RowCp437(y), platform::ControlBytes::kAsSymbols);
}

std::string CellBuffer::RowAttrs(int y) const {
  std::string row;
  if (y < 0 || y >= height_) return row;
  char hex[3];
  for (int x = 0; x < width_; ++x) {
    std::snprintf(hex, sizeof hex, "%02X", at(x, y).attr);
    row += hex;
  }
  return row;
}

Canvas::Canvas(CellBuffer* buffer, Point origin, Rect clip)
    : buffer_(buffer),
      origin_(origin),
      clip_(clip.Intersected(Rect(0, 0, buffer->width(), buffer->height()))) {}

Canvas Canvas::Sub(const Rect& local_bounds) const {
  const Rect global = local_bounds.Moved(origin_.x, origin_.y);
  // The origin is the child's corner even if that is clipped away, so its local coordinates stay
  // right. From origin (10,5), bounds starting at (2,2) give origin (12,7).
  return Canvas(buffer_, global.a, clip_.Intersected(global));
}

Canvas Canvas::Clipped(const Rect& local_area) const {
  return Canvas(buffer_, origin_, clip_.Intersected(local_area.Moved(origin_.x, origin_.y)));
}

void Canvas::Put(int x, int y, uint8_t ch, uint8_t attr) {
  const Point p{origin_.x + x, origin_.y + y};
  if (!clip_.Contains(p)) return;
  Cell& c = buffer_->at(p.x, p.y);
  c.ch = ch;
  c.attr = attr;
}

void Canvas::PutAttr(int x, int y, uint8_t attr) {
  const Point p{origin_.x + x, origin_.y + y};
  if (clip_.Contains(p)) buffer_->at(p.x, p.y).attr = attr;
}

void Canvas::Fill(const Rect& local, uint8_t ch, uint8_t attr) {
  const Rect r = local.Moved(origin_.x, origin_.y).Intersected(clip_);
  for (int y = r.a.y; y < r.b.y; ++y) {
    for (int x = r.a.x; x < r.b.x; ++x) buffer_->at(x, y) = Cell{ch, attr};
  }
}

void Canvas::FillRow(int x, int y, int count, uint8_t ch, uint8_t attr) {
  Fill(Rect(x, y, x + count, y + 1), ch, attr);
}

// Columns that Put clips away count as written too, so callers can use the result to go on to the
// right.
int Canvas::Text(int x, int y, std::string_view cp437, uint8_t attr, int max) {
  int n = 0;
  for (char c : cp437) {
    if (n >= max) break;
    Put(x + n, y, static_cast<uint8_t>(c), attr);
    ++n;
  }
  return n;
}

int Canvas::HotText(int x, int y, std::string_view text, uint8_t normal, uint8_t hot, int max) {
  int n = 0;
  bool in_hot = false;
  for (char c : text) {
    // Marks are handled before the limit and take no column: "O~K~" returns 2, with the K in the
    // hot attribute.
    if (c == '~') {
      in_hot = !in_hot;
      continue;
    }
    if (n >= max) break;
    Put(x + n, y, static_cast<uint8_t>(c), in_hot ? hot : normal);
    ++n;
  }
  return n;
}

void Canvas::Shade(const Rect& local, uint8_t attr) {
  const Rect r = local.Moved(origin_.x, origin_.y).Intersected(clip_);
  for (int y = r.a.y; y < r.b.y; ++y) {
    for (int x = r.a.x; x < r.b.x; ++x) buffer_->at(x, y).attr = attr;
  }
}

const Cell* Canvas::Peek(int x, int y) const {
  const Point p{origin_.x + x, origin_.y + y};
  if (!clip_.Contains(p)) return nullptr;
  return &buffer_->at(p.x, p.y);
}

}  // namespace tui
