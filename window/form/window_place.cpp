#include "window/form/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "window/toolkit/twips.h"

namespace zanbo {

namespace {

// One coordinate of the frame's corner on a screen's span [first, first + extent): back to `created`
// when the window's span [at, at + length) misses it, then no further than leaves `need` px of the
// window on it.
int on_screen(int at, int length, int created, int first, int extent, int need) {
  if (at + length <= first || at >= first + extent) at = created;
  return std::clamp(at, first, std::max(first, first + extent - need));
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
  // A coordinate that stands as read is written back in the settings' own numbers.
  read_twips_ = {frame.x() == px(asked.x()) ? asked.x() : twips_of(frame).x(),
                 frame.y() == px(asked.y()) ? asked.y() : twips_of(frame).y()};
  placed_ = frame;
  last_frame_ = frame;
  window_->move(placed_);
  if (positions_work_) window_->installEventFilter(this);
}

QPoint window_place::reachable(QPoint frame) const {
  const QSize size = window_->sizeHint();
  const QRect wanted(frame, size);
  // The screen that shows most of the window; with none (a monitor that is gone), the created place's.
  const QScreen* screen = QGuiApplication::screenAt(placed_);
  int best = 0;
  for (QScreen* s : QGuiApplication::screens()) {
    const QRect seen = s->availableGeometry().intersected(wanted);
    if (seen.width() * seen.height() > best) {
      best = seen.width() * seen.height();
      screen = s;
    }
  }
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return frame;
  const QRect s = screen->availableGeometry();
  return {on_screen(frame.x(), size.width(), placed_.x(), s.left(), s.width(), size.width()),
          on_screen(frame.y(), size.height(), placed_.y(), s.top(), s.height(), title_bar_room + menu_bar_height_)};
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
  const QPoint frame = frame_position();
  return frame == placed_ ? read_twips_ : twips_of(frame);
}

QPoint window_place::known_twips() const {
  if (!positions_work_) return read_twips_;
  return last_frame_ == placed_ ? read_twips_ : twips_of(last_frame_);
}

}  // namespace zanbo
