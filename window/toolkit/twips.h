#pragma once
// Windows and dialogs are laid out, and the main window's place is kept, in twips; the screen has 15 of
// them to a pixel. A number of twips between two pixels goes to the nearer one.
#include <QPoint>

namespace zanbo {

constexpr int twips_per_pixel = 15;
constexpr int px(int twips) {
  const int rest = twips % twips_per_pixel;  // written so that no value near the ends of int overflows
  return twips / twips_per_pixel + (rest > twips_per_pixel / 2 ? 1 : rest < -(twips_per_pixel / 2) ? -1 : 0);
}
constexpr QPoint px(QPoint twips) { return {px(twips.x()), px(twips.y())}; }
constexpr QPoint twips_of(QPoint pixels) { return pixels * twips_per_pixel; }

}  // namespace zanbo
