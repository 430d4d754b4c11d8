// The push button of dialogs: a title with a hot-key mark on a face with a shadow. Pressing it
// (click, Space while focused, its hot key, or Enter while it is the default button) sends its
// command. It follows the command set: a disabled command disables the button. A button given
// the default flag answers Enter unless another button has the focus, which takes the default
// role while it keeps the focus.
#ifndef FRISTWARTE_TUI_BUTTON_H_
#define FRISTWARTE_TUI_BUTTON_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/view.h"

namespace tui {

enum ButtonFlag : uint8_t {
  kBfNormal = 0x00,
  kBfDefault = 0x01,    // answers Enter
  kBfLeftJust = 0x02,   // title at the left instead of centred
  kBfBroadcast = 0x04,  // the command goes to the owner as a broadcast, not into the queue
};

class Button : public View {
 public:
  // title: CP437 with "~" marks.
  Button(const Rect& bounds, std::string_view title, uint16_t command, uint8_t flags);

  const std::string& title() const { return title_; }
  uint16_t command() const { return command_; }
  bool is_default() const { return am_default_; }
  // Sends the command (the button's own pressing, also for callers).
  virtual void Press();

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(uint16_t flag, bool enable) override;
  Palette GetPalette() const override;

 private:
  void DrawState(Canvas& canvas, bool down);
  void MakeDefault(bool enable);
  void TrackMouse(Event& event);

  std::string title_;
  uint16_t command_;
  uint8_t flags_;
  bool am_default_;
  bool down_ = false;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_BUTTON_H_
