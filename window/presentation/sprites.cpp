/*
 * Converts painted pixels into Qt images, pixmaps and icons. Sprites go through the pixmap cache
 * under a key of number, ratio and mark choice, while icons are painted anew on each call. The
 * mark choice is shared by the whole process and read whenever a sprite is requested, so pixmaps
 * handed out earlier keep their look.
 */
#include "window/presentation/sprites.h"

#include <QPixmapCache>

namespace zanbo {

QImage to_qimage(const rgb_image& img) {
  QImage out(img.width, img.height, QImage::Format_RGB32);
  for (int y = 0; y < img.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    // The painter leaves the top byte zero; Format_RGB32 expects 0xFF there.
    for (int x = 0; x < img.width; ++x) line[x] = 0xFF000000u | img.at(x, y);
  }
  return out;
}

namespace {
colour_marks chosen_marks = colour_marks::off;
}  // namespace

void set_sprite_marks(colour_marks marks) { chosen_marks = marks; }

colour_marks sprite_marks() { return chosen_marks; }

QPixmap sprite_pixmap(int sprite, qreal dpr) {
  if (!(dpr > 0)) dpr = 1.0;
  // QPixmapCache rather than a static map: it goes away with the application, before the pixmaps' backend.
  const QString key =
      QStringLiteral("zanbo-sprite-%1-%2-%3")
          .arg(sprite)
          .arg(dpr, 0, 'g', 6)
          .arg(chosen_marks == colour_marks::on ? QLatin1String("marked") : QLatin1String("plain"));
  QPixmap pm;
  if (QPixmapCache::find(key, &pm)) return pm;
  pm = QPixmap::fromImage(to_qimage(paint_sprite(sprite, dpr, chosen_marks)));
  // Set before the insert, so that cached copies carry it too: at 1.5, 60 device pixels count as
  // 40 logical ones.
  pm.setDevicePixelRatio(dpr);
  QPixmapCache::insert(key, pm);
  return pm;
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
