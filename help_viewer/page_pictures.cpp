#include "help_viewer/page_pictures.h"

#include <QImage>

#include <algorithm>
#include <optional>

#include "help_viewer/help_files.h"

namespace zanbo {

void page_pictures::start_page() {
  decoded_.clear();
  pixels_ = 0;
}

QPixmap page_pictures::picture(const QString& real) {
  if (const auto known = decoded_.constFind(real); known != decoded_.constEnd()) return *known;
  QImage image;
  if (const std::optional<QByteArray> bytes = real.isEmpty() ? std::nullopt : capped_bytes(real, help_image_bytes))
    image = decode_help_image(*bytes, std::min(help_image_pixels, help_page_pixels - pixels_));
  pixels_ += qint64(image.width()) * image.height();
  // A picture that cannot be had is an empty one: a null result would let Qt load the name itself.
  if (image.isNull()) {
    image = QImage(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
  }
  const QPixmap pixmap = QPixmap::fromImage(image);
  if (!real.isEmpty()) decoded_.insert(real, pixmap);
  return pixmap;
}

}  // namespace zanbo
