// The input line: one line of editable CP437 text of a maximum length, with the editing keys, a
// selection, horizontal scrolling when the text is wider than the line, and an optional validator.
// A line with the validate option (kOfValidate) is checked when it is left; every line is checked
// when its dialog closes with a command other than Cancel. A refused text takes the focus back
// and the validator's error report is shown. Its data is the stored form of a counted string:
// a length byte and max_len bytes of text (zeros after the text).
#ifndef FRISTWARTE_TUI_INPUT_LINE_H_
#define FRISTWARTE_TUI_INPUT_LINE_H_

#include <memory>
#include <string>
#include <string_view>

#include "tui/validator.h"
#include "tui/view.h"

namespace tui {

class InputLine : public View {
 public:
  // REQUIRES: 0 < max_len <= 255.
  InputLine(const Rect& bounds, int max_len, std::unique_ptr<Validator> validator = nullptr);

  const std::string& text() const { return text_; }
  // Replaces the text (cut to max_len); in the current line of its dialog it is all selected, the
  // cursor at its end, otherwise the cursor stands at its start.
  void SetText(std::string_view cp437);
  int max_len() const { return max_len_; }
  Validator* validator() const { return validator_.get(); }
  void SetValidator(std::unique_ptr<Validator> validator) { validator_ = std::move(validator); }

  // Cursor position in the text (0 = before the first character), the first character shown,
  // and the selection [selection_start, selection_end).
  int cursor_pos() const { return cur_; }
  int first_pos() const { return first_; }
  int selection_start() const { return sel_start_; }
  int selection_end() const { return sel_end_; }
  enum class WholeText { kSelect, kDeselect };
  // kSelect selects the whole text with the cursor at its end; kDeselect selects nothing and puts
  // the cursor at the start.
  void SelectAll(WholeText whole);
  bool overwrite() const { return overwrite_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(uint16_t flag, bool enable) override;
  // kCmValid and kCmCancel pass; any other command asks the validator. A refused text selects
  // this line again, shows the validator's error report and answers false.
  bool Valid(uint16_t command) override;
  Palette GetPalette() const override;

  size_t DataSize() const override { return static_cast<size_t>(max_len_) + 1; }
  void GetData(void* record) const override;
  void SetData(const void* record) override;

 private:
  bool HandleKey(const Event& event);
  void InsertChar(uint8_t ch);
  void DeleteSelection();
  enum class Selection { kExtend, kCollapse };
  // Moves the cursor; with kExtend the selection grows from its anchor, with kCollapse it is
  // dropped.
  void MoveCursor(int pos, Selection selection);
  // Applies the validator's partial-input test; a refused change is undone.
  void CheckInput(const std::string& before, int before_cur);
  void AdjustFirst();
  int PosAtColumn(int x) const;

  int max_len_;
  std::unique_ptr<Validator> validator_;
  std::string text_;
  int cur_ = 0;
  int first_ = 0;
  int sel_start_ = 0;
  int sel_end_ = 0;
  int anchor_ = 0;
  bool overwrite_ = false;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_INPUT_LINE_H_
