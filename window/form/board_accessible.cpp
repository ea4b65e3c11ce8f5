/*
 * Presents the board to assistive technology as a table of cells, and gives the status and notice
 * widgets accessible roles of their own. Once the factory is registered, Qt hands it a class name
 * and an object, and it picks the interface to build. The table reaches its cells, and a cell its
 * table, by asking Qt for the other's interface. Names and selection come from the board's speech
 * object on each request, so no copy of the game's state is kept here.
 */
#include "board_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "texts/speech_texts.h"
#include "window/form/board_speech.h"
#include "window/form/board_widget.h"
#include "window/form/cell_names.h"
#include "window/form/overview_keys.h"
#include "window/form/picture_cell.h"

namespace zanbo {

namespace {

class board_table_accessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit board_table_accessible(board_widget* b)
      : QAccessibleWidget(b, QAccessible::Grouping, QString::fromUtf8(texts::board_name)) {}

  board_widget* board() const { return static_cast<board_widget*>(widget()); }

  // Both bases live in one object at different addresses, so the cast to the table base must come
  // before the pointer becomes void*; a bare `this` would point at the wrong part.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description)
      return count_text(side, texts::rows_noun) + QStringLiteral(", ") + count_text(side, texts::columns_noun) +
             QStringLiteral(". ") + overview_keys_description();
    return QAccessibleWidget::text(t);
  }
  // Spans the first cell's top left corner to the last cell's bottom right one. QRect's second
  // corner is inclusive while left + width lies one past the edge, hence the 1 taken off: a last
  // cell at x 500, 40 wide, ends at 539. Without cells the widget's own rectangle serves.
  QRect rect() const override {
    const QWidget* first = board()->cell(0);
    const QWidget* last = board()->cell(cells - 1);
    if (first == nullptr || last == nullptr) return QAccessibleWidget::rect();
    return QRect(first->mapToGlobal(QPoint(0, 0)), last->mapToGlobal(QPoint(last->width(), last->height())) -
                                                       QPoint(1, 1));
  }

  // All the cells or none: until the last one exists the table counts as empty, and child() and
  // indexOfChild() follow that count.
  int childCount() const override { return board()->cell(cells - 1) != nullptr ? cells : 0; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return QAccessible::queryAccessibleInterface(board()->cell(index));
  }
  // Compares the widgets behind the interfaces, not the interface pointers; null or a stranger
  // gives -1.
  int indexOfChild(const QAccessibleInterface* c) const override {
    for (int k = 0; k < childCount(); ++k)
      if (c != nullptr && c->object() == board()->cell(k)) return k;
    return -1;
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    // Both bounds matter: on a board 9 wide, row 2, column 3 is child 21, but column 9 of row 0
    // would pass child()'s check as the first cell of row 1.
    if (row < 0 || row >= side || column < 0 || column >= side) return nullptr;
    return child(row * side + column);
  }
  int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
  // Stops at the first cell shown as selected, so the list holds one cell at most.
  QList<QAccessibleInterface*> selectedCells() const override {
    for (int k = 0; k < childCount(); ++k)
      if (board()->speech().shows_selected(k)) return {child(k)};
    return {};
  }
  // Qt counts from 0, speech from 1: column 0 is read as "столбец 1".
  QString columnDescription(int column) const override {
    return QString::fromUtf8(texts::column_name).arg(column + 1);
  }
  QString rowDescription(int row) const override { return QString::fromUtf8(texts::row_name).arg(row + 1); }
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

// The index is read once, at construction, so the cell must keep it for as long as this interface
// lives.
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
    // Replaces the widget's own focus state: the focused cell is the one under the board's cursor,
    // and only while the window is active.
    s.focused = board_->cursor() == index_ && board_->window()->isActiveWindow();
    s.selectable = true;
    s.selected = isSelected();
    return s;
  }

  // QAccessibleTableCellInterface
  bool isSelected() const override { return board_->speech().shows_selected(index_); }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_of(index_); }
  int rowIndex() const override { return row_of(index_); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return QAccessible::queryAccessibleInterface(board_); }

 private:
  // Not owned; it is the cell's parent widget, as the factory found it.
  board_widget* board_;
  int index_;
};

class board_status_accessible final : public QAccessibleWidget {
 public:
  explicit board_status_accessible(board_status* w) : QAccessibleWidget(w, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<board_status*>(widget())->notice();
    return QAccessibleWidget::text(t);
  }
};

// Names must match the meta-object's, namespace included, or the casts are never reached. On null
// Qt tries the superclass's name next, ending at its standard widget interface. Qt owns what is
// returned.
QAccessibleInterface* board_factory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("zanbo::board_widget"))
    return new board_table_accessible(static_cast<board_widget*>(object));
  if (class_name == QLatin1String("zanbo::picture_cell")) {
    auto* c = static_cast<picture_cell*>(object);
    if (auto* b = qobject_cast<board_widget*>(c->parentWidget())) return new board_cell_accessible(c, b);
    return nullptr;  // a preview slot: the plain widget interface
  }
  if (class_name == QLatin1String("zanbo::board_status"))
    return new board_status_accessible(static_cast<board_status*>(object));
  if (class_name == QLatin1String("zanbo::notice_bar"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar,
                                 QString::fromUtf8(texts::notice_bar_name));
  return nullptr;
}

}  // namespace

void install_board_accessibility() {
  // A static's initialiser runs once, so repeated calls still register the factory a single time.
  static const bool installed = [] {
    QAccessible::installFactory(&board_factory);
    return true;
  }();
  (void)installed;
}

}  // namespace zanbo

