// Writes the program's icon as PNG files of the hicolor theme: <dir>/<n>x<n>/apps/winzanbo.png.
// Usage: zanbo_make_icons <output directory>
#include <QDir>
#include <QImage>
#include <cstdio>

#include "pictures/sprite_painter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const zanbo::rgb_image icon = zanbo::paint_icon(size);
    QImage img(icon.width, icon.height, QImage::Format_RGB32);
    // RGB32 wants the top byte of every pixel at 0xFF; the OR sets it and leaves the low 24 bits
    // as at() gave them.
    for (int y = 0; y < icon.height; ++y)
      for (int x = 0; x < icon.width; ++x) img.setPixel(x, y, 0xFF000000u | icon.at(x, y));
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    // mkpath also succeeds when the directory exists, so a rerun works. The first failure ends the
    // run, leaving the smaller sizes already on disk.
    if (!QDir().mkpath(dir) || !img.save(dir + QStringLiteral("/winzanbo.png"), "PNG")) {
      std::fprintf(stderr, "cannot write the %dx%d icon under %s\n", size, size, argv[1]);
      return 1;
    }
  }
  return 0;
}
