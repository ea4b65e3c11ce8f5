#include "pictures/colour_marks.h"

#include <algorithm>
#include <cmath>

namespace zanbo {
namespace {

constexpr double stroke = 0.10;  // half the width of the plus, the cross and the ring

double box(double x, double y, double half_w, double half_h) {
  const double qx = std::abs(x) - half_w, qy = std::abs(y) - half_h;
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0);
}

// Equilateral, pointing up, its centroid on the origin.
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

// (x, y) turned by 45 degrees: u runs down the diagonal from the upper left, v up the other one.
double along_falling(double x, double y) { return (x + y) / std::sqrt(2.0); }
double along_rising(double x, double y) { return (x - y) / std::sqrt(2.0); }

}  // namespace

// The highlight lies up and to the left of the centre; each shape keeps clear of it by standing a
// little down and to the right, and keeps inside the ball's flat middle, where its contrast holds.
double mark_distance(mark_shape shape, double x, double y) {
  switch (shape) {
    case mark_shape::plus: {
      const double px = x - 0.12, py = y - 0.12;
      return std::min(box(px, py, 0.42, stroke), box(px, py, stroke, 0.42));
    }
    case mark_shape::cross: {
      const double px = x - 0.17, py = y - 0.17;
      const double u = along_falling(px, py), v = along_rising(px, py);
      return std::min(box(u, v, 0.37, stroke), box(u, v, stroke, 0.37));
    }
    case mark_shape::triangle:
      return triangle(x - 0.10, y - 0.12, 0.40);
    case mark_shape::slash:
      // Through the middle from the lower left to the upper right: the ball's shade deepens along
      // the other diagonal, so the dark stroke keeps its contrast from end to end.
      return box(along_rising(x, y), along_falling(x, y), 0.5, 0.12);
    case mark_shape::bar_across:
      return box(x - 0.10, y - 0.14, 0.42, 0.12);
    case mark_shape::bar_upright:
      return box(x - 0.14, y - 0.10, 0.12, 0.42);
    case mark_shape::ring:
      return std::abs(std::hypot(x - 0.16, y - 0.16) - 0.29) - stroke;
    case mark_shape::none:
      break;
  }
  return 1e9;
}

}  // namespace zanbo
