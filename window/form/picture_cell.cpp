#include "picture_cell.h"

#include <QMouseEvent>
#include <QPainter>

#include "window/presentation/sprites.h"

namespace zanbo {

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
  // Players double-click by habit: the second press of a double click is no press of its own.
  if (event->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) return;
  emit pressed(index_);
}

// Qt's default would report the double click as one more press.
void picture_cell::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace zanbo
