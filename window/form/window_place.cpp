#include "window/form/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "window/form/twips.h"

namespace zanbo {

window_place::window_place(QWidget* window, QPoint created)
    : window_(window), read_twips_(twips_of(created)), placed_(created) {}

void window_place::apply(std::optional<int> x_twips, std::optional<int> y_twips) {
  positions_work_ = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  const QPoint asked(x_twips.value_or(read_twips_.x()), y_twips.value_or(read_twips_.y()));
  const QPoint frame = px(asked);
  // A stored place on a monitor that is gone would hide the window; open where it was created.
  const QRect wanted(frame, window_->sizeHint());
  bool seen = false;
  for (const QScreen* s : QGuiApplication::screens()) seen = seen || s->availableGeometry().intersects(wanted);
  if (seen || !positions_work_) {
    read_twips_ = asked;
    placed_ = frame;
  }
  window_->move(placed_);
  if (positions_work_) window_->installEventFilter(this);
}

bool window_place::eventFilter(QObject* watched, QEvent* event) {
  QWindow* w = window_->windowHandle();
  if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous() && w != nullptr) {
    // The native window exists and is not mapped yet. Qt's own show would hand it the widget's
    // geometry, which makes the position the client's; with the size already agreed it hands over
    // nothing, and the request for the frame's corner stands when the window is mapped.
    w->resize(window_->size());
    w->setFramePosition(placed_);
    window_->removeEventFilter(this);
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
  const QPoint frame = frame_position();
  return frame == placed_ ? read_twips_ : twips_of(frame);
}

}  // namespace zanbo
