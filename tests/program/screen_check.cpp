// Reads a screenshot of the main window and says which sprite each board cell shows, by comparing
// every device pixel of the cell with the sprite painted at the screen's scale.
// Usage: screen_check SHOT.png CLIENT_X CLIENT_Y SCALE  (client = the area below the menu bar)
// Prints one sprite number per cell (-1 where none matches) and exits 1 when a cell matches none.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "window/form/client_area.h"
#include "window/presentation/sprite_painter.h"

namespace {

bool cell_matches(const QImage& shot, int x0, int y0, const zanbo::rgb_image& sprite) {
  if (x0 < 0 || y0 < 0 || x0 + sprite.width > shot.width() || y0 + sprite.height > shot.height()) return false;
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      if ((shot.pixel(x0 + x, y0 + y) & 0xFFFFFF) != sprite.at(x, y)) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s SHOT.png CLIENT_X CLIENT_Y SCALE\n", argv[0]);
    return 2;
  }
  const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  if (shot.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  const int client_x = std::atoi(argv[2]);
  const int client_y = std::atoi(argv[3]);
  const double scale = std::atof(argv[4]);
  zanbo::rgb_image sprites[zanbo::sprite_count];
  for (int s = 0; s < zanbo::sprite_count; ++s) sprites[s] = zanbo::paint_sprite(s, scale);
  bool all = true;
  for (int k = 0; k < 81; ++k) {
    const int x0 = client_x + static_cast<int>(zanbo::cell_left(k) * scale);
    const int y0 = client_y + static_cast<int>(zanbo::cell_top(k) * scale);
    int found = -1;
    for (int s = 0; s < zanbo::sprite_count && found < 0; ++s) {
      if (cell_matches(shot, x0, y0, sprites[s])) found = s;
    }
    all = all && found >= 0;
    std::printf("%d%c", found, k % 9 == 8 ? '\n' : ' ');
  }
  return all ? 0 : 1;
}
