/*
 * Edits a plain byte string that carries its own line breaks, with the cursor kept as an offset
 * into it. lines_ is an index derived from that string: Rebuild makes it anew, and turning offsets
 * into lines and columns relies on it being current. Cursor keys, edits and mouse presses end in
 * MoveTo, which clamps the cursor, scrolls the view to it, sets the scroll bars and draws; Insert
 * and Erase leave that step to their caller. The wheel and the scroll bars move the view and leave
 * the cursor offset alone.
 */
#include "tui/memo.h"

#include <algorithm>
#include <cstring>

#include "tui/group.h"
#include "tui/keys.h"

namespace tui {
namespace {

// Colours: text, and (reserved) selected text.
constexpr char kMemoPalette[] = {kDlgListNormal, kDlgListFocused};

}  // namespace

// The capacity is held to 65535 because GetData stores the length in 16 bits. Rebuild runs even
// for the empty text, so that lines_ has its one line before a lookup reads it.
Memo::Memo(const Rect& bounds, ScrollBar* h_bar, ScrollBar* v_bar, int capacity)
    : View(bounds), capacity_(std::clamp(capacity, 1, 65535)), h_bar_(h_bar), v_bar_(v_bar) {
  options_ |= kOfSelectable | kOfFirstClick;
  state_ |= kSfCursorVisible;
  event_mask_ |= kEvBroadcast | kEvMouseWheel;
  Rebuild();
}

Palette Memo::GetPalette() const { return Palette(kMemoPalette, sizeof kMemoPalette); }

// A cut can fall inside a CR LF pair: with capacity 3, "ab\r\n" becomes "ab\r", which still makes
// two lines.
void Memo::SetText(std::string_view cp437) {
  text_.assign(cp437.substr(0, static_cast<size_t>(capacity_)));
  Rebuild();
  cur_ = 0;
  wanted_column_ = 0;
  delta_ = {0, 0};
  TrackCursor();
}

// "ab\r\nc" gives {0, 2, 2} and {4, 1, 0}. The last line is added even when empty, so lines_ is
// never empty and a break at the end of the text opens a line of its own.
void Memo::Rebuild() {
  lines_.clear();
  const int n = static_cast<int>(text_.size());
  int start = 0;
  for (int i = 0; i < n; ++i) {
    const char c = text_[static_cast<size_t>(i)];
    if (c != '\r' && c != '\n') continue;
    const int brk = (c == '\r' && i + 1 < n && text_[static_cast<size_t>(i) + 1] == '\n') ? 2 : 1;
    lines_.push_back({start, i - start, brk});
    i += brk - 1;
    start = i + 1;
  }
  lines_.push_back({start, n - start, 0});
}

// Searches from the end for the last line that starts at or before the offset; an offset inside a
// break therefore belongs to the line that the break ends.
int Memo::LineOf(int offset) const {
  for (int i = static_cast<int>(lines_.size()) - 1; i > 0; --i) {
    if (offset >= lines_[static_cast<size_t>(i)].start) return i;
  }
  return 0;
}

Point Memo::CursorPosition() const {
  const int line = LineOf(cur_);
  return {cur_ - lines_[static_cast<size_t>(line)].start, line};
}

// Callers pass lines and columns out of range on purpose and rely on both clamps: 0x7FFF as the
// column means the end of the line.
int Memo::OffsetAt(int line, int column) const {
  line = std::clamp(line, 0, static_cast<int>(lines_.size()) - 1);
  const Line& l = lines_[static_cast<size_t>(line)];
  return l.start + std::clamp(column, 0, l.length);
}

void Memo::Refused() { Beep(); }

// All or nothing: text that does not fit whole is refused and leaves the buffer and the cursor as
// they were.
bool Memo::Insert(std::string_view bytes) {
  if (static_cast<int>(text_.size() + bytes.size()) > capacity_) {
    Refused();
    return false;
  }
  text_.insert(static_cast<size_t>(cur_), bytes);
  cur_ += static_cast<int>(bytes.size());
  Rebuild();
  return true;
}

void Memo::Erase(int from, int count) {
  if (count <= 0) return;
  text_.erase(static_cast<size_t>(from), static_cast<size_t>(count));
  cur_ = from;
  Rebuild();
}

void Memo::MoveTo(int offset, WantedColumn column) {
  cur_ = std::clamp(offset, 0, static_cast<int>(text_.size()));
  if (column == WantedColumn::kUpdate) wanted_column_ = CursorPosition().x;
  TrackCursor();
}

// Scrolls by the least that brings the cursor into view: column 13 in a view 10 wide gives
// delta_.x = 13 - 10 + 1 = 4 and shows the cursor in column 9.
void Memo::TrackCursor() {
  const Point p = CursorPosition();
  if (p.y < delta_.y) delta_.y = p.y;
  if (p.y >= delta_.y + size_.y) delta_.y = p.y - size_.y + 1;
  if (p.x < delta_.x) delta_.x = p.x;
  if (p.x >= delta_.x + size_.x) delta_.x = p.x - size_.x + 1;
  SetCursor(p.x - delta_.x, p.y - delta_.y);
  int widest = 0;
  for (const Line& l : lines_) widest = std::max(widest, l.length);
  if (v_bar_ != nullptr) {
    v_bar_->SetParams(delta_.y, 0, std::max(0, static_cast<int>(lines_.size()) - size_.y),
                      std::max(1, size_.y - 1), 1);
  }
  if (h_bar_ != nullptr) {
    // One column more than the text needs, because the cursor can stand behind the last character
    // of the widest line.
    h_bar_->SetParams(delta_.x, 0, std::max(0, widest - size_.x + 1), std::max(1, size_.x / 2), 1);
  }
  DrawView();
}

void Memo::Draw(Canvas& c) {
  const uint8_t color = GetColor(1);
  c.Fill(GetExtent(), ' ', color);
  for (int y = 0; y < size_.y; ++y) {
    const int line = y + delta_.y;
    if (line >= static_cast<int>(lines_.size())) break;
    const Line& l = lines_[static_cast<size_t>(line)];
    // Without this test a line shorter than the scroll offset would make a negative length and
    // perhaps a start behind the end of text_, on which substr throws.
    if (l.length > delta_.x) {
      c.Text(0, y,
             std::string_view(text_).substr(static_cast<size_t>(l.start + delta_.x),
                                            static_cast<size_t>(l.length - delta_.x)),
             color, size_.x);
    }
  }
  // Set again here because the wheel and the scroll bars change delta_ without going through
  // TrackCursor.
  const Point p = CursorPosition();
  SetCursor(p.x - delta_.x, p.y - delta_.y);
}

bool Memo::HandleKey(const Event& e) {
  const Point p = CursorPosition();
  // A reference into lines_, which Rebuild clears: after Insert or Erase it must not be used, so
  // the cases below go on with cur_ alone.
  const Line& line = lines_[static_cast<size_t>(p.y)];
  switch (e.key.code) {
    case kKeyLeft:
      if (cur_ > line.start) {
        MoveTo(cur_ - 1, WantedColumn::kUpdate);
      } else if (p.y > 0) {
        MoveTo(OffsetAt(p.y - 1, 0x7FFF), WantedColumn::kUpdate);
      }
      return true;
    case kKeyRight:
      if (cur_ < line.start + line.length) {
        MoveTo(cur_ + 1, WantedColumn::kUpdate);
      } else if (p.y + 1 < static_cast<int>(lines_.size())) {
        MoveTo(lines_[static_cast<size_t>(p.y) + 1].start, WantedColumn::kUpdate);
      }
      return true;
    case kKeyUp:
      MoveTo(p.y > 0 ? OffsetAt(p.y - 1, wanted_column_) : cur_, WantedColumn::kKeep);
      return true;
    case kKeyDown: {
      const bool line_below = p.y + 1 < static_cast<int>(lines_.size());
      // On the last line OffsetAt clamps back to the same line, and the column reached becomes the
      // wanted one.
      MoveTo(OffsetAt(p.y + 1, wanted_column_),
             line_below ? WantedColumn::kKeep : WantedColumn::kUpdate);
      return true;
    }
    case kKeyPageUp:
      // One line less than the height, so that a line of the old page stays in sight.
      MoveTo(OffsetAt(p.y - (size_.y - 1), wanted_column_), WantedColumn::kKeep);
      return true;
    case kKeyPageDown:
      MoveTo(OffsetAt(p.y + (size_.y - 1), wanted_column_), WantedColumn::kKeep);
      return true;
    case kKeyHome:
      MoveTo(line.start, WantedColumn::kUpdate);
      return true;
    case kKeyEnd:
      MoveTo(line.start + line.length, WantedColumn::kUpdate);
      return true;
    case kKeyCtrlHome:
    case kKeyCtrlPageUp:
      MoveTo(0, WantedColumn::kUpdate);
      return true;
    case kKeyCtrlEnd:
    case kKeyCtrlPageDown:
      MoveTo(static_cast<int>(text_.size()), WantedColumn::kUpdate);
      return true;
    case kKeyInsert:
      overwrite_ = !overwrite_;
      SetState(kSfCursorInsert, overwrite_);
      return true;
    case kKeyEnter:
      Insert("\r\n");
      MoveTo(cur_, WantedColumn::kUpdate);
      return true;
    case kKeyBackspace:
      if (cur_ > line.start) {
        Erase(cur_ - 1, 1);
      } else if (p.y > 0) {
        // The whole break goes at once: in "ab\r\ncd" with the cursor at 4, Erase(2, 2) leaves
        // "abcd" and the cursor at 2.
        const Line& prev = lines_[static_cast<size_t>(p.y) - 1];
        Erase(prev.start + prev.length, prev.break_len);
      }
      MoveTo(cur_, WantedColumn::kUpdate);
      return true;
    case kKeyDelete:
      if (cur_ < line.start + line.length) {
        Erase(cur_, 1);
      } else {
        // On the last line break_len is 0 and Erase does nothing.
        Erase(cur_, line.break_len);
      }
      MoveTo(cur_, WantedColumn::kUpdate);
      return true;
    default:
      break;
  }
  if (e.key.code == CtrlKey('Y')) {
    Erase(line.start, line.length + line.break_len);
    MoveTo(cur_, WantedColumn::kUpdate);
    return true;
  }
  const bool typed =
      e.key.code == kKeySpace || (e.key.scan_code() == 0 && e.key.char_code() >= 0x20);
  if (!typed) return false;
  const char ch = static_cast<char>(e.key.char_code());
  // At a line's end the character is inserted, so overwriting never eats a break. Replacing a byte
  // in place keeps the line lengths, so lines_ needs no Rebuild, and it works in a full buffer
  // too.
  if (overwrite_ && cur_ < line.start + line.length) {
    text_[static_cast<size_t>(cur_)] = ch;
    ++cur_;
  } else {
    Insert(std::string_view(&ch, 1));
  }
  MoveTo(cur_, WantedColumn::kUpdate);
  return true;
}

void Memo::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case kEvMouseDown: {
      do {
        const Point p = MakeLocal(event.mouse.where);
        MoveTo(OffsetAt(std::max(0, p.y + delta_.y), std::max(0, p.x + delta_.x)),
               WantedColumn::kUpdate);
      } while (MouseEvent(event, kEvMouseMove | kEvMouseAuto));
      ClearEvent(event);
      break;
    }
    case kEvMouseWheel:
      delta_.y = std::clamp(delta_.y + 3 * event.mouse.wheel, 0,
                            std::max(0, static_cast<int>(lines_.size()) - size_.y));
      DrawView();
      ClearEvent(event);
      break;
    case kEvKeyDown:
      if (GetState(kSfSelected) && owner_ != nullptr && owner_->phase() == Phase::kFocused &&
          HandleKey(event)) {
        ClearEvent(event);
      }
      break;
    case kEvBroadcast:
      // A bar that already shows delta_ is ignored, so the values TrackCursor sets itself do not
      // cause another drawing.
      if (event.message.command == kCmScrollBarChanged &&
          ((v_bar_ != nullptr && event.message.info == v_bar_ && v_bar_->value() != delta_.y) ||
           (h_bar_ != nullptr && event.message.info == h_bar_ && h_bar_->value() != delta_.x))) {
        if (v_bar_ != nullptr) delta_.y = v_bar_->value();
        if (h_bar_ != nullptr) delta_.x = h_bar_->value();
        DrawView();
      }
      break;
    default:
      break;
  }
}

void Memo::GetData(void* record) const {
  auto* out = static_cast<uint8_t*>(record);
  const uint16_t length = static_cast<uint16_t>(text_.size());
  std::memcpy(out, &length, sizeof length);
  // Clears the full capacity first, so that nothing of a longer former text stays in the record.
  std::memset(out + sizeof length, 0, static_cast<size_t>(capacity_));
  std::memcpy(out + sizeof length, text_.data(), text_.size());
}

void Memo::SetData(const void* record) {
  const auto* in = static_cast<const uint8_t*>(record);
  uint16_t length = 0;
  std::memcpy(&length, in, sizeof length);
  const size_t n = std::min<size_t>(length, static_cast<size_t>(capacity_));
  SetText(std::string_view(reinterpret_cast<const char*>(in + sizeof length), n));
}

}  // namespace tui
