// The menu bar and its drop-down boxes. A menu is a list of items: commands (with a hot letter
// marked by tildes, an optional shortcut key and a help context), submenus and separators. The
// bar resolves an Alt key first against the hot letters of its titles and only then against the
// items' shortcut keys (the first enabled item in menu order, submenus searched where they stand).
// Items whose command is disabled are greyed and cannot be chosen.
#ifndef FRISTWARTE_TUI_MENU_H_
#define FRISTWARTE_TUI_MENU_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tui/view.h"

namespace tui {

struct Menu;

struct MenuItem {
  std::string name;       // CP437 with "~" marks; empty for a separator
  uint16_t command = 0;   // 0 for a submenu or a separator
  uint16_t key_code = 0;  // shortcut key, 0 for none
  uint16_t help_ctx = 0;
  std::string param;  // shortcut text shown at the right, may be empty
  std::unique_ptr<Menu> submenu;

  bool separator() const { return name.empty() && submenu == nullptr; }
  // A command item is enabled when its command is in the program of the asking view; submenus
  // always are, separators never.
  bool enabled(const View& asking) const;
};

struct Menu {
  std::vector<MenuItem> items;
  Menu& Add(MenuItem item) {
    items.push_back(std::move(item));
    return *this;
  }
};

MenuItem MenuCommand(std::string_view name, uint16_t command, uint16_t key_code, uint16_t help_ctx,
                     std::string_view param = {});
MenuItem MenuSubmenu(std::string_view name, uint16_t help_ctx, Menu menu);
MenuItem MenuSeparator();

// The first enabled command item with the key, depth first in menu order; nullptr if none.
const MenuItem* FindMenuItemByKey(const Menu& menu, uint16_t key_code, const View& asking);

class MenuBox;

class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, Menu menu);
  ~MenuBar() override;

  const Menu& menu() const { return menu_; }
  Menu& menu() { return menu_; }
  // True while the user is in the menu (a title highlighted or a box open).
  bool active() const { return active_; }
  // The column where the title of bar item i starts (its blank before the text).
  int TitleColumn(int index) const;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;
  // While the menu is active: the help context of the highlighted item.
  uint16_t GetHelpCtx() const override;

  // Whether RunMenu starts with the highlighted title's box open or with the title alone.
  enum class BarBox { kOpen, kClosed };
  // Runs the menu with title index highlighted (and its box opened with BarBox::kOpen); returns
  // the command chosen, 0 when the menu was left without a choice.
  uint16_t RunMenu(int index, BarBox box, const Event* mouse_down);

 private:
  struct Level {
    const Menu* menu;
    int selected;
    MenuBox* box;
  };
  int TitleAt(int x) const;
  void OpenLevel(const Menu* menu, Rect bounds);
  void OpenBarBox();
  void CloseLevels(size_t keep);
  // Returns true when the session ends; *result is the command chosen.
  bool MenuKey(const Event& event, uint16_t* result);
  bool MenuMouse(const Event& event, uint16_t* result);
  bool Choose(const MenuItem& item, uint16_t* result);
  void Step(int delta);

  Menu menu_;
  bool active_ = false;
  int selected_ = -1;       // highlighted title
  bool drop_down_ = false;  // boxes open as the highlight moves along the bar
  std::vector<Level> levels_;
};

// One open drop-down box, drawn over everything while the menu runs.
class MenuBox : public View {
 public:
  MenuBox(const Rect& bounds, const Menu* menu);
  // The width and height a box needs for a menu.
  static Point SizeFor(const Menu& menu);
  void set_selected(int index) { selected_ = index; }
  // The item at a screen position, or -1.
  int ItemAt(Point global) const;
  void Draw(Canvas& canvas) override;
  Palette GetPalette() const override;

 private:
  const Menu* menu_;
  int selected_ = -1;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_MENU_H_
