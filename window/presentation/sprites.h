#pragma once
// The sprites as Qt pictures, painted at the screen's device pixel ratio.
#include <QPixmap>

#include "pictures/sprite_painter.h"

namespace zanbo {

// Whether the sprites carry the colours' marks: chosen once at start-up, off unless asked for.
void set_sprite_marks(colour_marks marks);
colour_marks sprite_marks();

// Sprite 0..21 as a pixmap of 40 x 40 logical pixels and ceil(40 * dpr) device pixels, with or without
// the marks as chosen; cached per dpr and choice.
QPixmap sprite_pixmap(int sprite, qreal dpr = 1.0);

}  // namespace zanbo
