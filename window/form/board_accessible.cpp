#include "board_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>
#include <algorithm>

#include "rules/types.h"
#include "window/form/cell_names.h"
#include "window/form/picture_cell.h"

namespace zanbo {

namespace {

bool is_removal_frame(int sprite) {
  const int c = shown_colour(sprite);
  return c != 0 && (sprite == medium_ball(c) || sprite == small_ball(c));
}

QString where(int cell) {
  return QStringLiteral("ряд %1, столбец %2").arg(row_of(cell) + 1).arg(column_of(cell) + 1);
}

}  // namespace

QString count_text(int n, const char* one, const char* few, const char* many) {
  const int last_two = n % 100;
  const int last = n % 10;
  const char* noun = many;
  if (last_two < 11 || last_two > 14) {
    if (last == 1) noun = one;
    else if (last >= 2 && last <= 4) noun = few;
  }
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(noun));
}

// ---- bookkeeping ----

board_speech::board_speech() { sprites_.fill(empty_tile); }

QString board_speech::name(int cell) const {
  return cell_name(cell, shown_colour(sprites_[cell]), selected_ == cell);
}

void board_speech::begin(turn t) {
  if (pending_) return;  // a command inside an unsettled turn belongs to that turn's summary
  turn_ = t;
}

bool board_speech::show_cell(int cell, int sprite) {
  const int before = sprites_[cell];
  if (before == sprite) return false;
  sprites_[cell] = sprite;
  const int old_colour = shown_colour(before);
  const int new_colour = shown_colour(sprite);
  if (old_colour == new_colour) return false;  // the blink and the first vanishing frames
  pending_ = true;
  if (new_colour != 0 && old_colour == 0) {
    landed_.push_back(cell);
  } else if (new_colour == 0) {
    if (cell == selected_) {
      // The selected ball left: the ball that just appeared is the one the player moved.
      if (!landed_.empty()) landed_.pop_back();
      selected_ = -1;
    } else if (is_removal_frame(before)) {
      ++removed_;
    }
    landed_.erase(std::remove(landed_.begin(), landed_.end(), cell), landed_.end());
  }
  return true;
}

std::vector<int> board_speech::set_selected(int cell) {
  if (cell == selected_) return {};
  std::vector<int> changed;
  if (selected_ >= 0) changed.push_back(selected_);
  if (cell >= 0) changed.push_back(cell);
  selected_ = cell;
  return changed;
}

void board_speech::show_next(int slot, int sprite) {
  if (next_[slot] == sprite) return;
  next_[slot] = sprite;
  next_changed_ = true;
  pending_ = true;
}

void board_speech::show_score(const QString& text) {
  const int value = text.trimmed().toInt();
  if (!score_known_) {
    score_known_ = true;
    score_before_ = value;
  }
  if (value != score_) pending_ = true;
  score_ = value;
}

QString board_speech::summary() {
  if (!pending_) return {};
  QStringList parts;
  if (turn_ == turn::new_game) parts << QStringLiteral("Новая игра.");
  if (turn_ == turn::undo) parts << QStringLiteral("Ход отменён.");
  if (!landed_.empty()) {
    QStringList balls;
    for (int k : landed_) balls << where(k) + QStringLiteral(": ") + colour_name(shown_colour(sprites_[k]));
    parts << (turn_ == turn::move ? QStringLiteral("Новые шары: ") : QStringLiteral("Шары: ")) +
                 balls.join(QStringLiteral("; ")) + QLatin1Char('.');
  }
  const int points = score_ - score_before_;
  if (removed_ > 0) {
    QString removal = QStringLiteral("Убрано ") + count_text(removed_, "шар", "шара", "шаров");
    if (points > 0) removal += QStringLiteral(", +") + count_text(points, "очко", "очка", "очков");
    parts << removal + QLatin1Char('.');
  }
  if (score_ != score_before_ || turn_ != turn::move) parts << QStringLiteral("Счёт: %1.").arg(score_);
  if (next_changed_) {
    QStringList colours_shown;
    for (int s : next_) colours_shown << (s > 0 ? colour_name(shown_colour(s)) : QStringLiteral("пусто"));
    parts << QStringLiteral("Следующие: ") + colours_shown.join(QStringLiteral(", ")) + QLatin1Char('.');
  }
  landed_.clear();
  removed_ = 0;
  score_before_ = score_;
  next_changed_ = false;
  pending_ = false;
  turn_ = turn::move;
  return parts.join(QLatin1Char(' '));
}

// ---- accessible interfaces ----

namespace {

class board_table_accessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit board_table_accessible(board_widget* b)
      : QAccessibleWidget(b, QAccessible::Table, QStringLiteral("Поле")) {}

  board_widget* board() const { return static_cast<board_widget*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return QStringLiteral("9 рядов, 9 столбцов");
    return QAccessibleWidget::text(t);
  }
  QRect rect() const override {
    const QWidget* first = board()->cell(0);
    const QWidget* last = board()->cell(cells - 1);
    if (first == nullptr || last == nullptr) return QAccessibleWidget::rect();
    return QRect(first->mapToGlobal(QPoint(0, 0)), last->mapToGlobal(QPoint(last->width(), last->height())) -
                                                       QPoint(1, 1));
  }

  int childCount() const override { return board()->cell(cells - 1) != nullptr ? cells : 0; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return QAccessible::queryAccessibleInterface(board()->cell(index));
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    for (int k = 0; k < childCount(); ++k)
      if (c != nullptr && c->object() == board()->cell(k)) return k;
    return -1;
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= side || column < 0 || column >= side) return nullptr;
    return child(row * side + column);
  }
  int selectedCellCount() const override { return board()->speech().selected() >= 0 ? 1 : 0; }
  QList<QAccessibleInterface*> selectedCells() const override {
    const int s = board()->speech().selected();
    if (s < 0) return {};
    return {child(s)};
  }
  QString columnDescription(int column) const override {
    return QStringLiteral("столбец %1").arg(column + 1);
  }
  QString rowDescription(int row) const override { return QStringLiteral("ряд %1").arg(row + 1); }
  int columnCount() const override { return side; }
  int rowCount() const override { return side; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}
};

class board_cell_accessible final : public QAccessibleWidget, public QAccessibleTableCellInterface {
 public:
  board_cell_accessible(picture_cell* c, board_widget* b)
      : QAccessibleWidget(c, QAccessible::Cell), board_(b), index_(c->index()) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return board_->speech().name(index_);
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.focusable = true;
    s.focused = board_->cursor() == index_ && board_->window()->isActiveWindow();
    s.selectable = true;
    s.selected = board_->speech().selected() == index_;
    return s;
  }

  // QAccessibleTableCellInterface
  bool isSelected() const override { return board_->speech().selected() == index_; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_of(index_); }
  int rowIndex() const override { return row_of(index_); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return QAccessible::queryAccessibleInterface(board_); }

 private:
  board_widget* board_;
  int index_;
};

class board_status_accessible final : public QAccessibleWidget {
 public:
  explicit board_status_accessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    auto* b = qobject_cast<board_widget*>(widget()->property("board").value<QObject*>());
    if (b != nullptr && (t == QAccessible::Name || t == QAccessible::Description)) return b->last_summary();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* board_factory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("zanbo::board_widget"))
    return new board_table_accessible(static_cast<board_widget*>(object));
  if (class_name == QLatin1String("zanbo::picture_cell")) {
    auto* c = static_cast<picture_cell*>(object);
    if (auto* b = qobject_cast<board_widget*>(c->parentWidget())) return new board_cell_accessible(c, b);
    return nullptr;  // a preview slot: the plain widget interface
  }
  if (class_name == QLatin1String("zanbo::board_status")) return new board_status_accessible(static_cast<QWidget*>(object));
  return nullptr;
}

}  // namespace

// ---- the widget ----

board_status::board_status(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("board_status"));
  // Nothing to see: it lives for the screen reader alone.
  setGeometry(0, 0, 0, 0);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

board_widget::board_widget(QWidget* client) : QWidget(client) {
  static const bool factory_installed = [] {
    QAccessible::installFactory(&board_factory);
    return true;
  }();
  (void)factory_installed;
  setObjectName(QStringLiteral("board"));
  // Covers the client area so the cells keep their places in it; paints nothing of its own.
  setGeometry(0, 0, client->width(), client->height());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  lower();
  status_ = new board_status(client);
  status_->setProperty("board", QVariant::fromValue<QObject*>(this));
}

void board_widget::add_cell(picture_cell* cell) { cells_[cell->index()] = cell; }

void board_widget::name_changed(int cell) {
  if (cells_[cell] == nullptr || !QAccessible::isActive()) return;
  QAccessibleEvent e(cells_[cell], QAccessible::NameChanged);
  QAccessible::updateAccessibility(&e);
}

void board_widget::cell_shown(int cell, int sprite) {
  const int selected = speech_.selected();
  if (!speech_.show_cell(cell, sprite)) return;
  name_changed(cell);
  if (selected >= 0 && speech_.selected() != selected && cells_[selected] != nullptr &&
      QAccessible::isActive()) {
    QAccessible::State s;
    s.selected = true;
    QAccessibleStateChangeEvent e(cells_[selected], s);
    QAccessible::updateAccessibility(&e);
  }
}

void board_widget::next_shown(int slot, int sprite) { speech_.show_next(slot, sprite); }

void board_widget::score_shown(const QString& text) { speech_.show_score(text); }

void board_widget::begin(board_speech::turn t) {
  ++running_;
  speech_.begin(t);
}

void board_widget::end() { running_ = std::max(0, running_ - 1); }

void board_widget::selection_shown(int cell) {
  for (int k : speech_.set_selected(cell)) {
    name_changed(k);
    if (cells_[k] == nullptr || !QAccessible::isActive()) continue;
    QAccessible::State s;
    s.selected = true;
    QAccessibleStateChangeEvent e(cells_[k], s);
    QAccessible::updateAccessibility(&e);
  }
}

void board_widget::cursor_moved(int cell) {
  if (cell == cursor_) return;
  const int old = cursor_;
  cursor_ = cell;
  if (!QAccessible::isActive()) return;
  if (old >= 0 && cells_[old] != nullptr) {
    QAccessible::State s;
    s.focused = true;
    QAccessibleStateChangeEvent e(cells_[old], s);
    QAccessible::updateAccessibility(&e);
  }
  if (cell >= 0 && cells_[cell] != nullptr) {
    QAccessibleEvent e(cells_[cell], QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
  }
}

void board_widget::settle(bool now) {
  if (running_ > 0 && !now) return;
  // A removal still on its way (medium or small balls shown) belongs to this turn's summary.
  for (int k = 0; k < cells; ++k)
    if (k != speech_.selected() && is_removal_frame(speech_.sprite(k))) return;
  const QString text = speech_.summary();
  if (text.isEmpty()) return;
  last_summary_ = text;
  if (!QAccessible::isActive()) return;
  QAccessibleEvent named(status_, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  QAccessibleEvent described(status_, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&described);
  QAccessibleEvent alert(status_, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

}  // namespace zanbo
