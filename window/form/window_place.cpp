#include "window/form/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "window/form/reachable_place.h"
#include "window/toolkit/twips.h"

namespace zanbo {

namespace {

// Each coordinate that stands at the pixel it was put at is written in the settings' own numbers.
QPoint as_written(QPoint frame, QPoint placed, QPoint read_twips) {
  return {frame.x() == placed.x() ? read_twips.x() : twips_of(frame).x(),
          frame.y() == placed.y() ? read_twips.y() : twips_of(frame).y()};
}

}  // namespace

window_place::window_place(QWidget* window, int menu_bar_height)
    : window_(window),
      menu_bar_height_(menu_bar_height),
      read_twips_(twips_of(created_corner(menu_bar_height))),
      placed_(created_corner(menu_bar_height)) {}

void window_place::apply(std::optional<int> x_twips, std::optional<int> y_twips) {
  positions_work_ = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  const QPoint asked(x_twips.value_or(read_twips_.x()), y_twips.value_or(read_twips_.y()));
  const QPoint frame = positions_work_ ? reachable(px(asked)) : px(asked);
  read_twips_ = as_written(frame, px(asked), asked);
  placed_ = frame;
  last_frame_ = frame;
  window_->move(placed_);
  if (positions_work_) window_->installEventFilter(this);
}

QPoint window_place::reachable(QPoint frame) const {
  std::vector<QRect> screens;
  for (const QScreen* s : QGuiApplication::screens()) screens.push_back(s->availableGeometry());
  return reachable_place(frame, window_->sizeHint(), menu_bar_height_, placed_, screens);
}

bool window_place::eventFilter(QObject* watched, QEvent* event) {
  QWindow* w = window_->windowHandle();
  if (watched == window_ && event->type() == QEvent::Move && w != nullptr) last_frame_ = frame_position();
  if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous() && w != nullptr && !shown_) {
    // The native window exists and is not mapped yet. Qt's own show would hand it the widget's
    // geometry, which makes the position the client's; with the size already agreed it hands over
    // nothing, and the request for the frame's corner stands when the window is mapped.
    w->resize(window_->size());
    w->setFramePosition(placed_);
    shown_ = true;
  }
  return QObject::eventFilter(watched, event);
}

QPoint window_place::frame_position() const {
  // The window asks the window manager for its frame afresh; the widget's pos() keeps the frame
  // it knew at its last move event, which may have come before the frame did.
  const QWindow* w = window_->windowHandle();
  return w != nullptr ? w->framePosition() : window_->pos();
}

QPoint window_place::written_twips() const {
  if (!positions_work_) return read_twips_;
  return as_written(frame_position(), placed_, read_twips_);
}

QPoint window_place::known_twips() const {
  if (!positions_work_) return read_twips_;
  return as_written(last_frame_, placed_, read_twips_);
}

}  // namespace zanbo
