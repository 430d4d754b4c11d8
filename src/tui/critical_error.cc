/*
 * Asks a retry-or-cancel question in a one-row modal view: HandleEvent turns Enter or Esc into
 * answer_, Execute loops until it is set, and CriticalErrorPrompt reduces the resulting command to
 * a bool.
 */
#include "tui/critical_error.h"

#include "tui/keys.h"

namespace tui {
namespace {

// Colours of the status line: normal text and its highlighted keys.
constexpr char kLinePalette[] = {kAppMenuNormal, kAppMenuShortcut};

}  // namespace

CriticalErrorLine::CriticalErrorLine(const Rect& bounds, std::string_view message)
    : View(bounds), message_(message) {
  options_ |= kOfSelectable;
}

Palette CriticalErrorLine::GetPalette() const { return Palette(kLinePalette, sizeof kLinePalette); }

void CriticalErrorLine::Draw(Canvas& c) {
  const uint8_t normal = GetColor(1);
  c.Fill(GetExtent(), ' ', normal);
  const int n = c.Text(1, 0, message_, normal, size_.x - 1);
  // The prompt starts two blanks after the message, which itself begins in column 1: a message 20
  // columns wide puts it at column 23.
  c.HotText(1 + n + 2, 0, kCriticalErrorPrompt, normal, GetColor(2));
}

void CriticalErrorLine::HandleEvent(Event& event) {
  if (event.what == kEvKeyDown) {
    if (event.key.code == kKeyEnter) answer_ = kCmOK;
    if (event.key.code == kKeyEsc) answer_ = kCmCancel;
  }
  // Nothing else reaches the program while the question stands.
  ClearEvent(event);
}

uint16_t CriticalErrorLine::Execute() {
  answer_ = 0;
  while (answer_ == 0) {
    Event e;
    GetEvent(e);
    // An empty event alone just means waiting; together with ended input it must leave the loop,
    // since no key could set answer_ any more.
    if (e.what == kEvNothing && InputEnded()) return kCmCancel;
    HandleEvent(e);
  }
  return answer_;
}

bool CriticalErrorPrompt(DialogHost& host, std::string_view message) {
  return host.ExecuteOnTop(std::make_unique<CriticalErrorLine>(host.StatusLineRow(), message)) ==
         kCmOK;
}

}  // namespace tui
