/*
 * The leading bytes pick the one decoder used, and the size it reports decides whether decoding
 * starts at all.
 */
#include "help_viewer/help_image.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace zanbo {

QByteArray help_image_format(const QByteArray& bytes) {
  if (bytes.startsWith("\x89PNG\r\n\x1a\n")) return "png";
  if (bytes.startsWith("\xff\xd8\xff")) return "jpeg";
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return "gif";
  if (bytes.startsWith("BM")) return "bmp";
  return {};
}

QImage decode_help_image(const QByteArray& bytes, qint64 most_pixels) {
  const QByteArray format = help_image_format(bytes);
  if (format.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // Keeps the reader to the format matched above instead of probing the content.
  reader.setDecideFormatFromContent(false);
  // The header's size decides before a pixel is decoded; the allocation limit holds if it lies.
  reader.setAllocationLimit(int(help_image_pixels * 4 / (1024 * 1024)) + 1);
  // Sides and total both count: at the default, 4096 by 1024 just fits and 4096 by 1025 does not;
  // `most_pixels` can only lower the total.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > help_image_side || size.height() > help_image_side ||
      qint64(size.width()) * size.height() > std::min(most_pixels, help_image_pixels))
    return {};
  return reader.read();
}

}  // namespace zanbo
