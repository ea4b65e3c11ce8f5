#pragma once
// The sprites and the icon as Qt pictures, painted at the screen's device pixel ratio.
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "window/presentation/sprite_painter.h"

namespace zanbo {

QImage to_qimage(const rgb_image& img);

// Whether the sprites carry the colours' marks: chosen once at start-up, off unless asked for.
void set_sprite_marks(colour_marks marks);
colour_marks sprite_marks();

// Sprite 0..21 as a pixmap of 40 x 40 logical pixels and ceil(40 * dpr) device pixels, with or without
// the marks as chosen; cached per dpr and choice.
QPixmap sprite_pixmap(int sprite, qreal dpr = 1.0);

// The window icon (32 x 32) together with the sizes a desktop asks for.
QIcon app_icon();
// The sizes a window manager shows beside a window (title bar, task switcher); the larger ones come
// from the installed icon theme, so the window need not paint and send them at every start.
QIcon window_icon();

}  // namespace zanbo
