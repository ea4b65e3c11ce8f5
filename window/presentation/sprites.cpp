#include "window/presentation/sprites.h"

#include <QPixmapCache>

#include "common/app_icon.h"

namespace zanbo {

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

}  // namespace zanbo
