#pragma once
// The keys the menus do not show, so that their texts stay as they are: F1 opens the help, Ctrl+N and
// Ctrl+Q choose New and Exit, Ctrl+Z asks for an undo, F10 opens the menu bar; and the menus' Russian
// letters work in any keyboard layout.
#include <functional>

class QMainWindow;
class QWidget;

namespace zanbo {

struct main_menus;

// F1 opens the help from `w` (the about box too, which blocks the main window's keys).
void add_help_key(QWidget* w);

// `undo` is called also when there is nothing to take back (the menu item is disabled then), so that
// the answer can say so.
void add_main_keys(QMainWindow* window, const main_menus& menus, const std::function<void()>& undo);

}  // namespace zanbo
