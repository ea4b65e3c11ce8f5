/*
 * Puts together a fixed-size main window whose menu entries do nothing, and hands it over unshown.
 * The central widget and the menus belong to the window through Qt's parent links, so the returned
 * pointer is all the caller has to keep.
 */
#include "bare_window.h"

#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <initializer_list>

#include "window/form/client_area.h"

namespace zanbo_bench {

std::unique_ptr<QMainWindow> make_bare_window() {
  auto w = std::make_unique<QMainWindow>();
  w->setWindowTitle(QStringLiteral("Игра Zanbo для Windows 95"));
  auto* client = new QWidget(w.get());
  client->setFixedSize(zanbo::client_width, zanbo::client_height);
  w->setCentralWidget(client);
  w->layout()->setSizeConstraint(QLayout::SetFixedSize);
  // The same three menus, the same items and separators; nothing is connected.
  auto add_menu = [&w](const QString& title, std::initializer_list<const char*> items) {
    QMenu* m = w->menuBar()->addMenu(title);
    for (const char* caption : items) {
      // A separator is an action too and takes up an index in actions().
      if (caption[0] == '-') {
        m->addSeparator();
      } else {
        m->addAction(QString::fromUtf8(caption));
      }
    }
    return m;
  };
  add_menu(QStringLiteral("&Игра"), {"&Новая", "&Закончить", "&Отменить ход", "-", "&Выход"});
  QMenu* params =
      add_menu(QStringLiteral("&Параметры"), {"&Звук", "&Показать следующие", "-", "&Таблица победителей"});
  add_menu(QStringLiteral("&Справка"), {"&О программе", "&Файл справки"});
  // The two check marks the program's menu carries.
  for (int i : {0, 1}) {
    params->actions()[i]->setCheckable(true);
    params->actions()[i]->setChecked(true);
  }
  // Index 2 of the first menu is its third caption, so reordering the captions would grey out
  // another item.
  w->menuBar()->actions()[0]->menu()->actions()[2]->setEnabled(false);
  return w;
}

}  // namespace zanbo_bench
