// Reads a screenshot of the main window and says which sprite each board cell shows, by comparing
// every device pixel of the cell with the sprite painted at the screen's scale.
// Usage: screen_check SHOT.png CLIENT_X CLIENT_Y SCALE [marks] [previews]
// (client = the area below the menu bar; marks: the sprites with the colours' marks)
// Prints one sprite number per cell (-1 where none matches), then with `previews` a tenth line with the
// three preview slots, and exits 1 when a cell or slot matches none.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/form/client_area.h"
#include "pictures/sprite_painter.h"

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

// The sprite that the picture at (x0, y0) shows, or -1.
int sprite_at(const QImage& shot, int x0, int y0, const zanbo::rgb_image* sprites) {
  for (int s = 0; s < zanbo::sprite_count; ++s) {
    if (cell_matches(shot, x0, y0, sprites[s])) return s;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  bool marks = false, previews = false, known = argc >= 5;
  for (int i = 5; i < argc; ++i) {
    const std::string word = argv[i];
    marks = marks || word == "marks";
    previews = previews || word == "previews";
    known = known && (word == "marks" || word == "previews");
  }
  if (!known) {
    std::fprintf(stderr, "usage: %s SHOT.png CLIENT_X CLIENT_Y SCALE [marks] [previews]\n", argv[0]);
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
  for (int s = 0; s < zanbo::sprite_count; ++s)
    sprites[s] = zanbo::paint_sprite(s, scale, marks ? zanbo::colour_marks::on : zanbo::colour_marks::off);
  bool all = true;
  for (int k = 0; k < 81; ++k) {
    const int x0 = client_x + static_cast<int>(zanbo::cell_left(k) * scale);
    const int y0 = client_y + static_cast<int>(zanbo::cell_top(k) * scale);
    const int found = sprite_at(shot, x0, y0, sprites);
    all = all && found >= 0;
    std::printf("%d%c", found, k % 9 == 8 ? '\n' : ' ');
  }
  for (int slot = 0; previews && slot < 3; ++slot) {
    const int found = sprite_at(shot, client_x + static_cast<int>(zanbo::preview_left(slot) * scale),
                                client_y + static_cast<int>(zanbo::previews_top * scale), sprites);
    all = all && found >= 0;
    std::printf("%d%c", found, slot == 2 ? '\n' : ' ');
  }
  return all ? 0 : 1;
}
