/*
 * Keeps one cell index, `cell_`, in step with the picture cell that shows the cursor and with the
 * board widget. Arrow keys go from take_key() through move() to move_to(), which marks the cell,
 * gives the board the focus and reports the change; hide() undoes the mark.
 */
#include "window/form/board_cursor.h"

#include <QKeyEvent>
#include <algorithm>

#include "window/form/board_widget.h"
#include "window/form/picture_cell.h"

namespace zanbo {

int board_cursor::start_cell() const { return game_.selected() >= 0 ? game_.selected() : cells / 2; }

void board_cursor::move(int d_column, int d_row) {
  // The first arrow only shows the cursor, whatever its direction.
  if (cell_ < 0) {
    move_to(start_cell());
    return;
  }
  const int c = std::clamp(column_of(cell_) + d_column, 0, side - 1);
  const int r = std::clamp(row_of(cell_) + d_row, 0, side - 1);
  move_to(r * side + c);
}

void board_cursor::move_to(int cell) {
  // Unmarking comes first: at an edge the clamped step can give the same cell, which must end up
  // shown.
  if (cell_ >= 0) controls_.field[cell_]->set_cursor_shown(false);
  cell_ = cell;
  controls_.field[cell_]->set_cursor_shown(true);
  controls_.board->setFocus(Qt::OtherFocusReason);
  controls_.board->cursor_moved(cell_);
}

void board_cursor::hide() {
  if (cell_ < 0) return;
  controls_.field[cell_]->set_cursor_shown(false);
  cell_ = -1;
  controls_.board->cursor_moved(-1);
}

bool board_cursor::take_key(const QKeyEvent& event, const std::function<void(int)>& press) {
  switch (event.key()) {
    case Qt::Key_Left: move(-1, 0); return true;
    case Qt::Key_Right: move(1, 0); return true;
    case Qt::Key_Up: move(0, -1); return true;
    case Qt::Key_Down: move(0, 1); return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (cell_ < 0 || event.modifiers() != Qt::NoModifier) return false;
      press(cell_);
      return true;
    default:
      return false;
  }
}

}  // namespace zanbo
