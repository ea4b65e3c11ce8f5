/*
 * Paints the icon anew at each requested size and gathers the pictures in one QIcon.
 */
#include "common/app_icon.h"

#include <QPixmap>

namespace zanbo {

QImage to_qimage(const rgb_image& img) {
  QImage out(img.width, img.height, QImage::Format_RGB32);
  for (int y = 0; y < img.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    // The top byte of a Format_RGB32 pixel is kept at 0xFF: a painted 0x123456 is stored as
    // 0xFF123456.
    for (int x = 0; x < img.width; ++x) line[x] = 0xFF000000u | img.at(x, y);
  }
  return out;
}

namespace {

QIcon icon_of_sizes(std::initializer_list<int> sizes) {
  QIcon icon;
  for (int size : sizes) icon.addPixmap(QPixmap::fromImage(to_qimage(paint_icon(size))));
  return icon;
}

}  // namespace

QIcon app_icon() { return icon_of_sizes({16, 32, 48, 64, 128, 256}); }

QIcon window_icon() { return icon_of_sizes({16, 32, 48, 64}); }

}  // namespace zanbo
