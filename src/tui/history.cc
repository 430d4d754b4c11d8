#include "tui/history.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "tui/group.h"
#include "tui/keys.h"
#include "tui/loop_state.h"
#include "tui/scroll_bar.h"

namespace tui {
namespace {

constexpr uint8_t kArrow = 0x1F;      // ▼
constexpr uint8_t kLeftSide = 0xDE;   // ▐
constexpr uint8_t kRightSide = 0xDD;  // ▌

// Colours of the button: the arrow, the sides.
constexpr char kHistoryPalette[] = {kDlgHistoryButton, kDlgHistorySides};

// The drop-down window lives in a dialog and passes the dialog's entries through, except that its
// scroll bar (which asks for entries 4 and 5) gets the history bar colours.
constexpr char kHistoryWindowPalette[] = {
    kDlgFramePassive,    kDlgFrameActive,     kDlgFrameIcons,      kDlgHistoryBarPage,
    kDlgHistoryBarIcons, kDlgStaticText,      kDlgLabelNormal,     kDlgLabelSelected,
    kDlgLabelShortcut,   kDlgButtonNormal,    kDlgButtonDefault,   kDlgButtonSelected,
    kDlgButtonDisabled,  kDlgButtonShortcut,  kDlgButtonShadow,    kDlgClusterNormal,
    kDlgClusterSelected, kDlgClusterShortcut, kDlgInputNormal,     kDlgInputSelected,
    kDlgInputArrows,     kDlgHistoryButton,   kDlgHistorySides,    kDlgHistoryBarPage,
    kDlgHistoryBarIcons, kDlgListNormal,      kDlgListFocused,     kDlgListSelected,
    kDlgListDivider,     kDlgInfoPane,        kDlgClusterDisabled, kDlgReserved};

// Rows of entries the drop-down shows at most; with its frame it is two rows taller.
constexpr int kDropDownRows = 8;

}  // namespace

// --- HistoryViewer

HistoryViewer::HistoryViewer(const Rect& bounds, ScrollBar* v_bar, const HistoryStore* store,
                             uint8_t id)
    : ListViewer(bounds, 1, nullptr, v_bar), store_(store), id_(id) {
  SetRange(store_ != nullptr ? store_->Count(id_) : 0);
}

std::string HistoryViewer::GetText(int item, int max_chars) const {
  std::string text = store_ != nullptr ? store_->Entry(id_, item) : std::string();
  if (max_chars >= 0 && static_cast<int>(text.size()) > max_chars) {
    text.resize(static_cast<size_t>(max_chars));
  }
  return text;
}

// --- HistoryWindow

HistoryWindow::HistoryWindow(const Rect& bounds, const HistoryStore* store, uint8_t id)
    : Window(bounds, "", kWnNoNumber) {
  set_flags(kWfClose);
  state_ &= static_cast<uint16_t>(~kSfShadow);
  grow_mode_ = 0;
  const int w = size_.x;
  const int h = size_.y;
  auto* bar = Insert(std::make_unique<ScrollBar>(Rect(w - 1, 1, w, h - 1)));
  viewer_ = Insert(std::make_unique<HistoryViewer>(Rect(1, 1, w - 1, h - 1), bar, store, id));
}

std::string HistoryWindow::Selection() const {
  if (viewer_->range() == 0) return {};
  return viewer_->GetText(viewer_->focused(), static_cast<int>(kHistoryTextMax));
}

Palette HistoryWindow::GetPalette() const {
  return Palette(kHistoryWindowPalette, sizeof kHistoryWindowPalette);
}

void HistoryWindow::HandleEvent(Event& event) {
  // A press anywhere outside the list closes it without a choice.
  if (event.what == kEvMouseDown && !MouseInView(event.mouse.where)) {
    ClearEvent(event);
    EndModal(kCmCancel);
    return;
  }
  Window::HandleEvent(event);
  if (event.what == kEvKeyDown) {
    if (event.key.code == kKeyEnter) {
      ClearEvent(event);
      EndModal(kCmOK);
    } else if (event.key.code == kKeyEsc) {
      ClearEvent(event);
      EndModal(kCmCancel);
    }
  } else if (event.what == kEvBroadcast && event.message.command == kCmListItemSelected &&
             event.message.info == viewer_) {
    ClearEvent(event);
    EndModal(kCmOK);
  }
}

// --- History

History::History(const Rect& bounds, InputLine* link, uint8_t id)
    : View(bounds), link_(link), id_(id) {
  // The Down arrow reaches the button after the focused line has passed it on.
  options_ |= kOfPostProcess;
}

Palette History::GetPalette() const { return Palette(kHistoryPalette, sizeof kHistoryPalette); }

void History::Draw(Canvas& c) {
  const uint8_t arrow = GetColor(1);
  const uint8_t sides = GetColor(2);
  const int w = size_.x;
  c.Fill(GetExtent(), ' ', sides);
  if (w <= 0) return;
  const int at = w >= 3 ? 1 : 0;
  for (int y = 0; y < size_.y; ++y) {
    if (w >= 3) c.Put(0, y, kLeftSide, sides);
    for (int x = at + 1; x < w; ++x) c.Put(x, y, kRightSide, sides);
    c.Put(at, y, kArrow, arrow);
  }
}

void History::RecordLink() {
  const std::string& text = link_->text();
  if (text.empty()) return;
  // A text the line would refuse is not offered again.
  if (link_->validator() != nullptr && !link_->validator()->IsValid(text)) return;
  // The store of the program the dialog runs in; outside one nothing is remembered.
  if (LoopState* l = loop()) l->history().Add(id_, text);
}

const HistoryStore* History::Store() const {
  const LoopState* l = loop();
  return l != nullptr ? &l->history() : nullptr;
}

int History::Count() const {
  const HistoryStore* store = Store();
  return store != nullptr ? store->Count(id_) : 0;
}

Rect History::DropDownBounds() const {
  const Rect line = link_->GetBounds();
  int left = line.a.x - 1;
  int right = std::max(line.b.x, GetBounds().b.x) + 1;
  if (owner_ != nullptr) {
    left = std::max(left, 1);
    right = std::min(right, owner_->size().x - 1);
  }
  const int want = std::min(Count(), kDropDownRows) + 2;
  // Inside the owner's frame: rows 1 .. height - 2 are free to cover.
  const int owner_h = owner_ != nullptr ? owner_->size().y : line.b.y + want + 1;
  const int below = owner_h - 1 - line.b.y;
  const int above = line.a.y - 1;
  if (below >= std::min(want, 3) || below >= above) {
    return Rect(left, line.b.y, right, line.b.y + std::min(want, below));
  }
  return Rect(left, line.a.y - std::min(want, above), right, line.a.y);
}

void History::Open() {
  if (owner_ == nullptr || link_->GetState(kSfDisabled)) return;
  if (!link_->Focus()) return;
  RecordLink();
  if (Count() == 0) {
    Beep();
    return;
  }
  const Rect bounds = DropDownBounds();
  if (bounds.height() < 3 || bounds.width() < 4) {
    // The owner leaves no room for even one entry.
    Beep();
    return;
  }
  Group* host = owner_;
  auto* window = host->Insert(std::make_unique<HistoryWindow>(bounds, Store(), id_));
  const uint16_t result = host->ExecView(window);
  const std::string chosen = window->Selection();
  host->Remove(window);  // destroys it
  if (result == kCmOK && !chosen.empty()) {
    link_->SetText(chosen);
    link_->DrawView();
  }
  DrawView();
}

void History::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case kEvMouseDown:
      ClearEvent(event);
      Open();
      break;
    case kEvKeyDown:
      if (event.key.code == kKeyDown && link_->GetState(kSfFocused)) {
        ClearEvent(event);
        Open();
      }
      break;
    case kEvBroadcast:
      // Watching only: the label of the line hears the same broadcast.
      if (event.message.command == kCmReleasedFocus && event.message.info == link_) RecordLink();
      break;
    default:
      break;
  }
}

bool History::Valid(uint16_t command) {
  if (command == kCmOK) RecordLink();
  return true;
}

}  // namespace tui
