#include "picture_cell.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "window/presentation/sprites.h"

namespace zanbo {

namespace {

// The cell that took the last press: only a second press on that same cell belongs to a double click.
QPointer<picture_cell> last_pressed;

}  // namespace

picture_cell::picture_cell(int index, QWidget* parent) : QWidget(parent), index_(index) {
  setFixedSize(sprite_side, sprite_side);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void picture_cell::set_sprite(int sprite) {
  if (sprite == sprite_) return;
  sprite_ = sprite;
  update();
}

void picture_cell::set_cursor_shown(bool shown) {
  if (shown == cursor_shown_) return;
  cursor_shown_ = shown;
  update();
}

void picture_cell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (sprite_ < 0) {
    p.fillRect(rect(), palette().color(QPalette::Base));
  } else {
    p.drawPixmap(0, 0, sprite_pixmap(sprite_, devicePixelRatioF()));
  }
  if (cursor_shown_) {
    // Black, white and black bands, 5 px in all: whatever the tile or ball beneath, one band
    // stands out from it and each band from the next.
    band(p, 0, 2, Qt::black);
    band(p, 2, 2, Qt::white);
    band(p, 4, 1, Qt::black);
  }
}

void picture_cell::band(QPainter& p, int inset, int width, const QColor& colour) const {
  const QRect r = rect().adjusted(inset, inset, -inset, -inset);
  p.fillRect(r.left(), r.top(), r.width(), width, colour);
  p.fillRect(r.left(), r.bottom() - width + 1, r.width(), width, colour);
  p.fillRect(r.left(), r.top(), width, r.height(), colour);
  p.fillRect(r.right() - width + 1, r.top(), width, r.height(), colour);
}

void picture_cell::mousePressEvent(QMouseEvent* event) {
  event->accept();
  take_press(event->flags().testFlag(Qt::MouseEventCreatedDoubleClick));
}

// Qt may deliver the second press of what it takes for a double click as this event alone.
void picture_cell::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  take_press(true);
}

// Players double-click by habit: the second press of a double click on one cell is no press of its
// own. Qt takes a quick press a few pixels away for a double click too, but on another cell it is a
// press like any other.
void picture_cell::take_press(bool second_of_double_click) {
  const bool again_here = last_pressed == this;
  last_pressed = this;
  if (second_of_double_click && again_here) return;
  emit pressed(index_);
}

}  // namespace zanbo
