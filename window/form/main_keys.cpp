/*
 * Binds window-wide shortcuts to the help, to existing menu actions and to callbacks, then hands
 * the window to the Russian-letter handling. The menus must be built first, since their action
 * pointers are used here.
 */
#include "window/form/main_keys.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

#include "common/file_names.h"
#include "window/form/main_menus.h"
#include "window/form/menu_letters.h"
#include "window/presentation/help_launcher.h"

namespace zanbo {

void add_help_key(QWidget* w) {
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), w), &QShortcut::activated, w,
                   [] { show_help(QString::fromLatin1(help_document_name)); });
}

void add_main_keys(QMainWindow* window, const main_menus& menus, const std::function<void()>& undo) {
  add_help_key(window);
  const std::pair<QKeySequence, QAction*> hidden[] = {{Qt::CTRL | Qt::Key_N, menus.game_menu[game_item::new_game]},
                                                      {Qt::CTRL | Qt::Key_Q, menus.game_menu[game_item::exit]}};
  // Going through trigger() runs the same click handler as the menu item, and a disabled action
  // ignores it. With the action as receiver, the connection ends when the action is destroyed.
  for (const auto& [keys, action] : hidden)
    QObject::connect(new QShortcut(keys, window), &QShortcut::activated, action, &QAction::trigger);
  QObject::connect(new QShortcut(Qt::CTRL | Qt::Key_Z, window), &QShortcut::activated, window, undo);
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F10), window), &QShortcut::activated, window,
                   [window] { open_menu_bar(window, window->menuBar()); });
  accept_russian_letters(window, window->menuBar());
}

}  // namespace zanbo
