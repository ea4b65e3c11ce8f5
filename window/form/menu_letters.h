#pragma once
// The menus' access letters are Russian. With a Latin keyboard group active they still work: a key
// stands for the Russian letter printed on it in the standard Russian layout (ЙЦУКЕН).
#include <QChar>

class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

namespace zanbo {

// The Russian letter, lower case, on the key of `event`: by its XKB key code where the platform gives
// one, otherwise by the Latin letter it typed on the standard US layout. A null QChar for keys that
// carry no Russian letter, and for events that typed a Russian letter already.
QChar russian_letter(const QKeyEvent& event);

// Makes Alt with a key open the menu bar's menu whose access letter is on that key, and a key in an
// open menu choose the item whose letter is on it, whichever keyboard group is active.
void accept_russian_letters(QWidget* window, QMenuBar* bar);

// Opens the menu bar from the keyboard at its first menu, as Alt with that menu's letter does.
void open_menu_bar(QWidget* window, QMenuBar* bar);

}  // namespace zanbo
