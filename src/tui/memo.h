// The memo: a multi-line editor over a text buffer of fixed capacity, for dialogs. Lines end with
// carriage return and line feed (a lone CR or LF also ends a line). It takes the cursor keys,
// Home/End, PgUp/PgDn, Ctrl-Home/Ctrl-End, Enter, Backspace, Del, Ins (overwrite) and Ctrl-Y
// (delete the line); Tab is left to the dialog. A full buffer refuses more text with a beep.
// Its data is a 16-bit length followed by the buffer's capacity in bytes (zeros after the text).
#ifndef FRISTWARTE_TUI_MEMO_H_
#define FRISTWARTE_TUI_MEMO_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/scroll_bar.h"
#include "tui/view.h"

namespace tui {

class Memo : public View {
 public:
  // REQUIRES: 0 < capacity <= 65535. The scroll bars (may be nullptr) belong to the same owner.
  Memo(const Rect& bounds, ScrollBar* h_bar, ScrollBar* v_bar, int capacity);

  const std::string& text() const { return text_; }
  // Replaces the text, cut to the capacity; the cursor goes to the start.
  void SetText(std::string_view cp437);
  int capacity() const { return capacity_; }
  int cursor_offset() const { return cur_; }
  // The cursor's line and column.
  Point CursorPosition() const;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

  size_t DataSize() const override { return sizeof(uint16_t) + static_cast<size_t>(capacity_); }
  size_t DataAlignment() const override { return alignof(uint16_t); }
  void GetData(void* record) const override;
  void SetData(const void* record) override;

 private:
  struct Line {
    int start;
    int length;     // without the break
    int break_len;  // 2 for CR LF, 1 for a lone CR or LF, 0 at the end of the text
  };
  void Rebuild();
  int LineOf(int offset) const;
  int OffsetAt(int line, int column) const;
  bool Insert(std::string_view bytes);
  void Erase(int from, int count);
  // Whether a cursor move keeps the column that up and down aim for, or takes the new one.
  enum class WantedColumn { kKeep, kUpdate };
  void MoveTo(int offset, WantedColumn column);
  void Refused();
  void TrackCursor();
  bool HandleKey(const Event& event);

  int capacity_;
  ScrollBar* h_bar_;
  ScrollBar* v_bar_;
  std::string text_;
  std::vector<Line> lines_;
  int cur_ = 0;
  int wanted_column_ = 0;
  bool overwrite_ = false;
  Point delta_;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_MEMO_H_
