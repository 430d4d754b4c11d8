/*
 * Edits one line of CP437 text of at most max_len_ bytes. HandleEvent takes mouse input itself and
 * gives keys to HandleKey, which either moves the cursor or changes text_ and lets CheckInput
 * accept, complete or undo the change. The cursor, the selection with its anchor and the first
 * shown character are all offsets into text_, so code that changes the text sets them again, then
 * calls AdjustFirst and DrawView in that order. The finished text is judged by Valid and copied
 * out and in by GetData and SetData.
 */
#include "tui/input_line.h"

#include <algorithm>
#include <cstring>

#include "tui/dialog_host.h"
#include "tui/keys.h"

namespace tui {
namespace {

constexpr uint8_t kLeftArrow = 0x11;   // ◄
constexpr uint8_t kRightArrow = 0x10;  // ►

// Colours: passive line, focused line, selected text, scroll arrows.
constexpr char kInputPalette[] = {kDlgInputNormal, kDlgInputNormal, kDlgInputSelected,
                                  kDlgInputArrows};

bool IsWordChar(uint8_t c) { return c != ' '; }

// The space is tested by its key code; other keys count as text when they carry no scan code and a
// character from 0x20 up.
bool IsTypedChar(const Event& e) {
  return e.key.code == kKeySpace || (e.key.scan_code() == 0 && e.key.char_code() >= 0x20);
}

}  // namespace

// The limit of 255 fits GetData, which stores the length in one byte. Without a validator every
// text is accepted.
InputLine::InputLine(const Rect& bounds, int max_len, std::unique_ptr<Validator> validator)
    : View(bounds), max_len_(std::clamp(max_len, 1, 255)), validator_(std::move(validator)) {
  options_ |= kOfSelectable | kOfFirstClick;
  state_ |= kSfCursorVisible;
  SetCursor(1, 0);
}

void InputLine::SetText(std::string_view cp437) {
  text_.assign(cp437.substr(0, static_cast<size_t>(max_len_)));
  SelectAll(GetState(kSfSelected) ? WholeText::kSelect : WholeText::kDeselect);
}

void InputLine::SelectAll(WholeText whole) {
  const bool enable = whole == WholeText::kSelect;
  // A line without the focus shows the start of its text.
  cur_ = enable ? static_cast<int>(text_.size()) : 0;
  sel_start_ = 0;
  sel_end_ = enable ? cur_ : 0;
  anchor_ = 0;
  first_ = 0;
  AdjustFirst();
  DrawView();
}

Palette InputLine::GetPalette() const { return Palette(kInputPalette, sizeof kInputPalette); }

void InputLine::Draw(Canvas& c) {
  const uint8_t color = GetColor(GetState(kSfFocused) ? 2 : 1);
  const int w = size_.x;
  c.Fill(GetExtent(), ' ', color);
  const int shown = std::max(0, w - 2);
  std::string_view visible(text_);
  visible = visible.substr(std::min<size_t>(first_, visible.size()));
  c.Text(1, 0, visible, color, shown);
  if (GetState(kSfFocused) && sel_end_ > sel_start_) {
    const uint8_t sel = GetColor(3);
    // The selection is cut to the visible part: with first_ at 7 and a selection from 5 to 12,
    // columns 1 to 5 are coloured.
    const int from = std::max(sel_start_ - first_, 0);
    const int to = std::min(sel_end_ - first_, shown);
    for (int i = from; i < to; ++i) c.PutAttr(1 + i, 0, sel);
  }
  if (first_ > 0) c.Put(0, 0, kLeftArrow, GetColor(4));
  if (static_cast<int>(text_.size()) - first_ > shown) c.Put(w - 1, 0, kRightArrow, GetColor(4));
  SetCursor(1 + cur_ - first_, 0);
}

// Keeps first_ between cur_ - shown and cur_. With 20 columns 18 characters fit; a cursor at 25
// moves first_ from 0 to 7 and stands in column 1 + 25 - 7 = 19, the right margin.
void InputLine::AdjustFirst() {
  const int shown = std::max(1, size_.x - 2);
  if (first_ > cur_) first_ = cur_;
  if (first_ < cur_ - shown) first_ = cur_ - shown;
  if (first_ < 0) first_ = 0;
  SetCursor(1 + cur_ - first_, 0);
}

int InputLine::PosAtColumn(int x) const {
  return std::clamp(first_ + x - 1, 0, static_cast<int>(text_.size()));
}

// The anchor is the end of the selection that stays put. Shift+Left twice from 5 sets it to 5 and
// selects 4 to 5, then 3 to 5; without Shift it follows the cursor.
void InputLine::MoveCursor(int pos, Selection selection) {
  const bool extend = selection == Selection::kExtend;
  pos = std::clamp(pos, 0, static_cast<int>(text_.size()));
  if (!extend) {
    anchor_ = pos;
  } else if (sel_start_ == sel_end_) {
    anchor_ = cur_;
  }
  cur_ = pos;
  sel_start_ = std::min(anchor_, cur_);
  sel_end_ = std::max(anchor_, cur_);
  if (!extend) sel_start_ = sel_end_ = cur_;
  AdjustFirst();
  DrawView();
}

void InputLine::DeleteSelection() {
  if (sel_end_ <= sel_start_) return;
  text_.erase(static_cast<size_t>(sel_start_), static_cast<size_t>(sel_end_ - sel_start_));
  cur_ = anchor_ = sel_start_;
  sel_end_ = sel_start_;
}

// The caller has to take before and before_cur ahead of its edit. The validator works on a copy
// that it may complete; an accepted copy is cut to max_len_ again, a refused one brings back the
// old text.
void InputLine::CheckInput(const std::string& before, int before_cur) {
  if (validator_ == nullptr) return;
  std::string candidate = text_;
  if (validator_->IsValidInput(&candidate, AutoFill::kAllow)) {
    text_ = candidate.substr(0, static_cast<size_t>(max_len_));
    cur_ = std::min(cur_, static_cast<int>(text_.size()));
  } else {
    text_ = before;
    cur_ = before_cur;
  }
  sel_start_ = sel_end_ = anchor_ = cur_;
}

void InputLine::InsertChar(uint8_t ch) {
  // Taken before the selection goes, so that a refused character also brings the selected text
  // back.
  const std::string before = text_;
  const int before_cur = cur_;
  DeleteSelection();
  if (overwrite_ && cur_ < static_cast<int>(text_.size())) {
    text_[static_cast<size_t>(cur_)] = static_cast<char>(ch);
    ++cur_;
  } else if (static_cast<int>(text_.size()) < max_len_) {
    text_.insert(text_.begin() + cur_, static_cast<char>(ch));
    ++cur_;
  } else {
    // A full line takes no more characters.
    text_ = before;
    cur_ = before_cur;
  }
  sel_start_ = sel_end_ = anchor_ = cur_;
  CheckInput(before, before_cur);
}

// Returns false for keys it has no use for, which HandleEvent then leaves uncleared for other
// views.
bool InputLine::HandleKey(const Event& e) {
  const Selection selection =
      (e.key.shift & kShiftAny) != 0 ? Selection::kExtend : Selection::kCollapse;
  const int len = static_cast<int>(text_.size());
  switch (e.key.code) {
    case kKeyLeft:
      MoveCursor(cur_ - 1, selection);
      return true;
    case kKeyRight:
      MoveCursor(cur_ + 1, selection);
      return true;
    case kKeyHome:
      MoveCursor(0, selection);
      return true;
    case kKeyEnd:
      MoveCursor(len, selection);
      return true;
    // From the end of "ab cd" this goes to 3, and from 3 over the blank to 0.
    case kKeyCtrlLeft: {
      int p = cur_;
      while (p > 0 && !IsWordChar(static_cast<uint8_t>(text_[p - 1]))) --p;
      while (p > 0 && IsWordChar(static_cast<uint8_t>(text_[p - 1]))) --p;
      MoveCursor(p, selection);
      return true;
    }
    case kKeyCtrlRight: {
      int p = cur_;
      while (p < len && IsWordChar(static_cast<uint8_t>(text_[p]))) ++p;
      while (p < len && !IsWordChar(static_cast<uint8_t>(text_[p]))) ++p;
      MoveCursor(p, selection);
      return true;
    }
    case kKeyInsert:
      overwrite_ = !overwrite_;
      SetState(kSfCursorInsert, overwrite_);
      return true;
    default:
      break;
  }
  const std::string before = text_;
  const int before_cur = cur_;
  if (e.key.code == kKeyBackspace) {
    if (sel_end_ > sel_start_) {
      DeleteSelection();
    } else if (cur_ > 0) {
      text_.erase(static_cast<size_t>(cur_ - 1), 1);
      --cur_;
    }
  } else if (e.key.code == kKeyDelete) {
    if (sel_end_ > sel_start_) {
      DeleteSelection();
    } else if (cur_ < len) {
      text_.erase(static_cast<size_t>(cur_), 1);
    }
  } else if (e.key.code == CtrlKey('Y')) {
    text_.clear();
    cur_ = 0;
  } else if (IsTypedChar(e)) {
    // InsertChar calls CheckInput itself, so this branch returns ahead of the call below.
    InsertChar(e.key.char_code());
    AdjustFirst();
    DrawView();
    return true;
  } else {
    return false;
  }
  sel_start_ = sel_end_ = anchor_ = cur_;
  CheckInput(before, before_cur);
  AdjustFirst();
  DrawView();
  return true;
}

void InputLine::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (GetState(kSfDisabled)) return;
  if (event.what == kEvMouseDown && GetState(kSfSelected)) {
    Point p = MakeLocal(event.mouse.where);
    if (event.mouse.double_click) {
      SelectAll(WholeText::kSelect);
      ClearEvent(event);
      return;
    }
    MoveCursor(PosAtColumn(p.x), Selection::kCollapse);
    // Follows the drag until MouseEvent returns false. kEvMouseAuto keeps events coming while the
    // button is held still, so at either edge the cursor goes on by one character per event and
    // scrolls the text.
    while (MouseEvent(event, kEvMouseMove | kEvMouseAuto)) {
      p = MakeLocal(event.mouse.where);
      int pos = PosAtColumn(p.x);
      if (p.x >= size_.x - 1) pos = std::min<int>(static_cast<int>(text_.size()), cur_ + 1);
      if (p.x <= 0) pos = std::max(0, cur_ - 1);
      MoveCursor(pos, Selection::kExtend);
    }
    ClearEvent(event);
    return;
  }
  if (event.what == kEvKeyDown && GetState(kSfSelected) && HandleKey(event)) ClearEvent(event);
}

void InputLine::SetState(uint16_t flag, bool enable) {
  const bool was_selected = GetState(kSfSelected);
  View::SetState(flag, enable);
  // Only the user's own move into the line (Tab, a hot key, a click) selects its text. The focus
  // that merely comes back with the dialog, after help or a message box, finds the text, cursor
  // and selection as the user left them, so that a following key does not wipe the line.
  if ((flag & kSfSelected) && was_selected != enable) {
    SelectAll(enable ? WholeText::kSelect : WholeText::kDeselect);
  }
}

// kCmValid asks for the validator's status, not the text, and kCmCancel passes so that a dialog
// can be left with a wrong text. A refusal for other commands selects the line again.
bool InputLine::Valid(uint16_t command) {
  if (command == kCmValid) return validator_ == nullptr || validator_->status() == kVsOk;
  if (command == kCmCancel || validator_ == nullptr) return true;
  if (validator_->IsValid(text_)) return true;
  Select();
  DrawView();
  // The refusal is shown by the program the line's dialog runs in.
  if (DialogHost* host = dialog_host()) validator_->Error(*host);
  return false;
}

void InputLine::GetData(void* record) const {
  auto* out = static_cast<uint8_t*>(record);
  std::memset(out, 0, DataSize());
  out[0] = static_cast<uint8_t>(text_.size());
  std::memcpy(out + 1, text_.data(), text_.size());
}

// A length byte above max_len_ is cut: 40 in a line of 30 takes the first 30 characters. The text
// is not put to the validator.
void InputLine::SetData(const void* record) {
  const auto* in = static_cast<const uint8_t*>(record);
  const int n = std::min<int>(in[0], max_len_);
  SetText(std::string_view(reinterpret_cast<const char*>(in + 1), static_cast<size_t>(n)));
}

}  // namespace tui
