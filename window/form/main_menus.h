#pragma once
// The main window's menu bar: three menus whose items are named by their index, as each menu's click
// handler receives it.
#include <QString>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace zanbo {

namespace game_item {
enum : int { new_game = 0, finish = 1, undo = 2, exit = 4 };
}
namespace param_item {
enum : int { sound = 0, show_next = 1, winners_table = 3 };
}
namespace help_item {
enum : int { about = 0, help_file = 1 };
}

struct main_menus {
  std::array<QMenu*, 3> up_menu{};
  std::array<QAction*, 5> game_menu{};
  std::array<QAction*, 4> param_menu{};
  std::array<QAction*, 2> help_menu{};
};

// The handlers that the menus' items call with their index.
struct menu_handlers {
  std::function<void(int)> game, param, help;
};

// The menu bar as the window opens with it: Undo disabled, both options checked.
main_menus build_menus(QMenuBar* bar, const menu_handlers& on_click);

}  // namespace zanbo
