#pragma once
// The pictures of the page shown. Each file is decoded once, whatever query or element asks for it
// again, and a page holds no more decoded pixels in all than help_page_pixels: past them its further
// pictures are empty, so that many large pictures cannot exhaust the viewer's memory.
#include <QHash>
#include <QPixmap>
#include <QString>

#include "help_viewer/help_image.h"

namespace zanbo {

constexpr qint64 help_page_pixels = 4 * help_image_pixels;

class page_pictures {
 public:
  // A new page: its pictures start afresh (the files may have changed since, and the last page's go).
  void start_page();
  // The picture of the file `real`, one that file_in_folder let through (empty: none). A picture that
  // cannot be had, or that would take the page past its pixels, is an empty one of 1 × 1.
  QPixmap picture(const QString& real);
  // The decoded pixels the page holds.
  qint64 pixels() const { return pixels_; }

 private:
  QHash<QString, QPixmap> decoded_;
  qint64 pixels_ = 0;
};

}  // namespace zanbo
