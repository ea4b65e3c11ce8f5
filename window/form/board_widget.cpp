#include "board_widget.h"

#include <QAccessible>
#include <QTimer>

#include "window/form/board_accessible.h"
#include "window/form/picture_cell.h"

namespace zanbo {

// ---- the notice ----

board_status::board_status(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("board_status"));
  setGeometry(0, 0, 0, 0);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void board_status::announce(const QString& text) {
  notice_ = text;
  if (!QAccessible::isActive()) return;
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  // Qt 6.4 passes no announcement or alert to AT-SPI; a notification that appears is what
  // screen readers speak (the showing state turning on).
  hide();
  show();
}

// ---- the board ----

notice_bar::notice_bar(QWidget* client) : QWidget(client) {
  setObjectName(QStringLiteral("notice_bar"));
  setGeometry(0, 0, 0, 0);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  status_ = new board_status(this);
}

board_widget::board_widget(QWidget* client, const game& g) : QWidget(client), speech_(g) {
  install_board_accessibility();
  setObjectName(QStringLiteral("board"));
  // Covers the client area so the cells keep their places in it; paints nothing of its own.
  // Not transparent for the mouse: that would hide the cells' presses too.
  setGeometry(0, 0, client->width(), client->height());
  lower();
  bar_ = new notice_bar(client);
}

void board_widget::add_cell(picture_cell* cell) { cells_[cell->index()] = cell; }

void board_widget::notify(int cell, int event_type) {
  if (cell < 0 || cells_[cell] == nullptr || !QAccessible::isActive()) return;
  QAccessibleEvent e(cells_[cell], static_cast<QAccessible::Event>(event_type));
  QAccessible::updateAccessibility(&e);
}

void board_widget::take(const what_happened& w) {
  const board_speech::news news = speech_.take(w);
  for (int cell : news.renamed) notify(cell, QAccessible::NameChanged);
  // AT-SPI hears a selection event as the cell's selected state changing.
  notify(news.let_go, QAccessible::SelectionRemove);
  notify(news.selected, QAccessible::SelectionAdd);
  tell(news.notice);
}

void board_widget::game_end_done(int place) { speech_.game_end_done(place); }

void board_widget::previews_shown() { tell(speech_.previews_notice()); }

void board_widget::tell(const QString& notice) {
  if (!notice.isEmpty()) status()->announce(notice);
}

void board_widget::cursor_moved(int cell) {
  if (cell == cursor_) return;
  const int old = cursor_;
  cursor_ = cell;
  if (cell >= 0) {
    focus_cursor_cell();
  } else if (old >= 0 && cells_[old] != nullptr && QAccessible::isActive()) {
    QAccessible::State s;
    s.focused = true;
    QAccessibleStateChangeEvent e(cells_[old], s);
    QAccessible::updateAccessibility(&e);
  }
}

void board_widget::focus_cursor_cell() { notify(cursor_, QAccessible::Focus); }

void board_widget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Back from a dialog or another window, Qt gives the focus to the board itself; the screen
  // reader should land on the cell under the cursor again, after Qt has told its own.
  if (cursor_ >= 0)
    QTimer::singleShot(0, this, [this] {
      if (cursor_ >= 0 && window()->isActiveWindow()) focus_cursor_cell();
    });
}

}  // namespace zanbo
