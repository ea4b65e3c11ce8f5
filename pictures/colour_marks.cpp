#include "pictures/colour_marks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zanbo {
namespace {

struct colour_mark {
  colour which;
  mark_shape shape;
};

// Colours that come close under a colour-vision deficiency or in grey, and whose marks have the same
// tone (red, blue and brown light; green, magenta, cyan and yellow dark), get shapes that overlap little:
// what tells them apart is where the mark is, not its outline alone.
constexpr std::array<colour_mark, colours> marks{{
    {red, mark_shape::plus},
    {green, mark_shape::triangle},
    {blue, mark_shape::cross},
    {magenta, mark_shape::frame},
    {cyan, mark_shape::bar_across},
    {brown, mark_shape::ring},
    {yellow, mark_shape::bar_upright},
}};

constexpr bool in_colour_order() {
  for (int i = 0; i < colours; ++i)
    if (marks[i].which != i + 1) return false;
  return true;
}
static_assert(in_colour_order());

constexpr double stroke = 0.11;  // half the width of the plus, the cross and the ring

double box(double x, double y, double half_w, double half_h) {
  const double qx = std::abs(x) - half_w, qy = std::abs(y) - half_h;
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0);
}

// Equilateral, pointing up, its centroid on the ball's centre.
double triangle(double x, double y, double half_side) {
  const double k = std::sqrt(3.0);
  // Folded onto the right half, y upwards, the origin on the lower-right corner's level.
  double px = std::abs(x) - half_side, py = -y + half_side / k;
  if (px + k * py > 0) {
    const double nx = (px - k * py) / 2, ny = (-k * px - py) / 2;
    px = nx, py = ny;
  }
  px -= std::clamp(px, -2 * half_side, 0.0);
  const double d = std::hypot(px, py);
  return py < 0 ? d : -d;
}

}  // namespace

mark_shape mark_of(int colour) {
  return colour >= 1 && colour <= colours ? marks[colour - 1].shape : mark_shape::none;
}

double mark_distance(mark_shape shape, double x, double y) {
  switch (shape) {
    case mark_shape::plus:
      return std::min(box(x, y, 0.48, stroke), box(x, y, stroke, 0.48));
    case mark_shape::cross: {
      const double u = (x + y) / std::sqrt(2.0), v = (x - y) / std::sqrt(2.0);
      return std::min(box(u, v, 0.5, stroke), box(u, v, stroke, 0.5));
    }
    case mark_shape::triangle:
      return triangle(x, y, 0.45);
    case mark_shape::frame:
      return std::abs(box(x, y, 0.34, 0.34)) - stroke;
    case mark_shape::bar_across:
      return box(x, y, 0.5, 0.14);
    case mark_shape::bar_upright:
      return box(x, y, 0.14, 0.5);
    case mark_shape::ring:
      return std::abs(std::hypot(x, y) - 0.36) - stroke;
    case mark_shape::none:
      break;
  }
  return 1e9;
}

}  // namespace zanbo
