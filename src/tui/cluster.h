// Clusters: groups of marked items, the check boxes and the radio buttons of dialogs. Items are
// laid out in columns as tall as the view; the focused item is chosen with the arrows, its hot
// key or the mouse, and Space (or a click) presses it. The data of both is a 16-bit word: the
// check boxes' bit set (item i is bit 1 << i) and the radio buttons' index.
#ifndef FRISTWARTE_TUI_CLUSTER_H_
#define FRISTWARTE_TUI_CLUSTER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "tui/view.h"

namespace tui {

class Cluster : public View {
 public:
  // items: CP437 with "~" marks.
  Cluster(const Rect& bounds, std::vector<std::string> items);

  uint16_t value() const { return value_; }
  void set_value(uint16_t value);
  int focused_item() const { return sel_; }
  int item_count() const { return static_cast<int>(items_.size()); }

  virtual bool Mark(int item) const = 0;
  // What pressing an item does to the value.
  virtual void Press(int item) = 0;
  // Called when the focus moves to an item with the keyboard; the base does nothing.
  virtual void MovedTo(int item);

  void HandleEvent(Event& event) override;
  void SetState(uint16_t flag, bool enable) override;
  Palette GetPalette() const override;

  size_t DataSize() const override { return sizeof(uint16_t); }
  size_t DataAlignment() const override { return alignof(uint16_t); }
  void GetData(void* record) const override;
  void SetData(const void* record) override;

 protected:
  // Draws every item with its box (icon, e.g. " [ ] ") and the marker in its middle.
  void DrawBox(Canvas& canvas, const char* icon, uint8_t marker);
  // Moves the focus to an item without pressing it.
  void set_focused_item(int item) {
    sel_ = item;
    DrawView();
  }

 private:
  int Column(int item) const;
  Point ItemOrigin(int item) const;
  int ItemAt(Point local) const;
  void MoveTo(int item);
  int HotItem(const Event& event, bool focused_phase) const;

  std::vector<std::string> items_;
  uint16_t value_ = 0;
  int sel_ = 0;
};

class CheckBoxes : public Cluster {
 public:
  using Cluster::Cluster;
  bool Mark(int item) const override;
  void Press(int item) override;
  void Draw(Canvas& canvas) override;
};

class RadioButtons : public Cluster {
 public:
  using Cluster::Cluster;
  bool Mark(int item) const override;
  void Press(int item) override;
  void MovedTo(int item) override;
  void Draw(Canvas& canvas) override;
  // The focused item follows the value.
  void SetData(const void* record) override;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_CLUSTER_H_
