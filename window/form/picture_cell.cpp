#include "picture_cell.h"

#include <QMouseEvent>
#include <QPainter>

#include "window/presentation/sprites.h"

namespace zanbo {

picture_cell::picture_cell(int index, QWidget* parent) : QWidget(parent), index_(index) {
  setFixedSize(40, 40);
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
    // A thin frame that stays visible on the grey tile and on every ball colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRectF(1.5, 1.5, 36, 36));
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(QRectF(2.5, 2.5, 34, 34));
  }
}

void picture_cell::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit pressed(index_);
}

}  // namespace zanbo
