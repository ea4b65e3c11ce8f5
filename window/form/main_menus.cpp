/*
 * Turns caption lists into menus and records each entry's action under its position in the list. A
 * click passes that position to the menu's handler, so the caption order and the item enums must
 * agree.
 */
#include "window/form/main_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <span>

#include "texts/window_texts.h"

namespace zanbo {

namespace {

// One menu of `captions` ("-" a separator) under `title`; each item calls `on_click` with its index.
QMenu* add_menu(QMenuBar* bar, const char* title, std::span<const char* const> captions, QAction** actions,
                const std::function<void(int)>& on_click) {
  QMenu* menu = bar->addMenu(QString::fromUtf8(title));
  for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
    // A separator takes up an index as well: an item that follows one at 3 is still number 4.
    const bool separator = QString::fromUtf8(captions[i]) == QLatin1String("-");
    QAction* a = separator ? menu->addSeparator() : menu->addAction(QString::fromUtf8(captions[i]));
    actions[i] = a;
    // The handler is copied into the connection, so the one passed in need not outlive the build.
    if (!separator) QObject::connect(a, &QAction::triggered, menu, [on_click, i] { on_click(i); });
  }
  return menu;
}

}  // namespace

main_menus build_menus(QMenuBar* bar, const menu_handlers& on_click) {
  main_menus m;
  m.up_menu[0] = add_menu(bar, texts::up_menu_captions[0], texts::game_menu_captions, m.game_menu.data(), on_click.game);
  m.up_menu[1] = add_menu(bar, texts::up_menu_captions[1], texts::param_menu_captions, m.param_menu.data(),
                          on_click.param);
  m.up_menu[2] = add_menu(bar, texts::up_menu_captions[2], texts::help_menu_captions, m.help_menu.data(), on_click.help);
  m.game_menu[game_item::undo]->setEnabled(false);
  for (int i : {param_item::sound, param_item::show_next}) {
    m.param_menu[i]->setCheckable(true);
    // This emits toggled, not triggered, so the click handler does not run here.
    m.param_menu[i]->setChecked(true);
  }
  return m;
}

}  // namespace zanbo
