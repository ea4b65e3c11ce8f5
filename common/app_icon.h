#pragma once
// The game's icon as Qt pictures, for the game's window and the help viewer's alike.
#include <QIcon>
#include <QImage>

#include "pictures/sprite_painter.h"

namespace zanbo {

QImage to_qimage(const rgb_image& img);

// The window icon (32 x 32) together with the sizes a desktop asks for.
QIcon app_icon();
// The sizes a window manager shows beside a window (title bar, task switcher); the larger ones come
// from the installed icon theme, so the window need not paint and send them at every start.
QIcon window_icon();

}  // namespace zanbo
