#pragma once
// The pictures a help page may show: PNG, JPEG, GIF and BMP, known by their first bytes and decoded
// by that format's reader alone. No other reader is ever asked (some, as Qt's SVG one, load further
// files of their own choosing), and no picture is decoded larger than the cap.
#include <QByteArray>
#include <QImage>

namespace zanbo {

constexpr int help_image_side = 4096;             // pixels, either way
constexpr qint64 help_image_pixels = 2048 * 2048;  // in all

// The format `bytes` begin as ("png", "jpeg", "gif", "bmp"), or nothing.
QByteArray help_image_format(const QByteArray& bytes);

// The picture in `bytes`; a null image when it is of no allowed format, over the caps (or larger than
// `most_pixels`) or broken.
QImage decode_help_image(const QByteArray& bytes, qint64 most_pixels = help_image_pixels);

}  // namespace zanbo
