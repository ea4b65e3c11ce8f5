#include "sprite_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pictures/colour_marks.h"
#include "pictures/colour_table.h"

namespace zanbo {
namespace {

struct rgb {
  double r, g, b;
};

rgb unpack(std::uint32_t c) {
  return {double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF)};
}

std::uint32_t pack(rgb c) {
  // Halves round up, as lround does for these non-negative values, without a libm call per channel.
  auto channel = [](double v) {
    v = std::clamp(v, 0.0, 255.0);
    const auto whole = static_cast<std::uint32_t>(v);
    return v - whole >= 0.5 ? whole + 1 : whole;
  };
  return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

rgb mix(rgb a, rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// One ball on the tile, in logical (40 x 40) coordinates.
struct ball_style {
  double diameter;
  double spot_left, spot_up;  // highlight centre relative to the ball's centre
  double spot_radius;
  std::uint32_t centre, highlight;
  mark_shape mark = mark_shape::none;
  std::uint32_t mark_tone = 0;
};

constexpr double centre_xy = 20.5;     // middle of pixel (20, 20)
constexpr double bevel = 2.0;
constexpr double light_gain = 0.22;    // upper-left: factor about 1.2
constexpr double shadow_loss = 0.55;   // lower-right: factor about 0.5
constexpr double flat_core = 0.5;      // half a pixel around the centre keeps the exact centre colour
constexpr double spot_core = 0.6;      // the spot's own colour, exactly, within this distance

std::uint32_t tile_colour(double u, double v) {
  const bool top = v < bevel, left = u < bevel;
  const bool bottom = v >= sprite_side - bevel, right = u >= sprite_side - bevel;
  const bool light = top || left, dark = bottom || right;
  if (light && dark) return u + v < sprite_side ? tile_light : tile_dark;  // the two diagonal corners
  if (light) return tile_light;
  if (dark) return tile_dark;
  return tile_face;
}

// The mark is flat white or black, so it keeps its contrast with the shaded ball all over; the
// highlight never reaches it. Its edge is antialiased from its distance, like the ball's rim.
rgb marked(const ball_style& b, rgb lit, double dx, double dy, double scale) {
  const double r = b.diameter / 2;
  const double coverage = std::clamp(0.5 - mark_distance(b.mark, dx / r, dy / r) * r * scale, 0.0, 1.0);
  if (coverage == 0) return lit;
  return mix(lit, unpack(b.mark_tone), coverage);
}

rgb shaded_ball(const ball_style& b, double dx, double dy, double scale) {
  const double r = b.diameter / 2;
  // Distance along the light's direction, upper-left negative, with a flat band through the centre.
  const double along = (dx + dy) / std::sqrt(2.0);
  const double q = std::clamp(std::copysign(std::max(0.0, std::abs(along) - flat_core), along) /
                                  (r - flat_core), -1.0, 1.0);
  const double factor = q < 0 ? 1 - light_gain * q : 1 - shadow_loss * q;
  const rgb base = unpack(b.centre);
  rgb lit{std::min(255.0, base.r * factor), std::min(255.0, base.g * factor),
          std::min(255.0, base.b * factor)};
  if (b.mark != mark_shape::none) lit = marked(b, lit, dx, dy, scale);
  const double sx = dx + b.spot_left, sy = dy + b.spot_up;
  const double sd = std::sqrt(sx * sx + sy * sy);
  const double w = 1 - smoothstep(spot_core, b.spot_radius, sd);
  return mix(lit, unpack(b.highlight), w);
}

rgb_image paint(int device_side, double scale, const ball_style* ball) {
  rgb_image img;
  if (device_side < 1) return img;
  img.width = img.height = device_side;
  img.pixels.resize(static_cast<std::size_t>(device_side) * device_side);
  // Beyond this distance from the centre a pixel has no share of the disc: it is the bare tile.
  // The sprites are painted while the window opens, so the far pixels skip the square root.
  const double reach = ball ? ball->diameter / 2 + 0.5 / scale : 0;
  const double reach_squared = reach * reach * (1 + 1e-9);
  for (int y = 0; y < device_side; ++y) {
    const double v = (y + 0.5) / scale, dy = v - centre_xy;
    for (int x = 0; x < device_side; ++x) {
      const double u = (x + 0.5) / scale, dx = u - centre_xy;
      std::uint32_t out = tile_colour(u, v);
      const double d_squared = dx * dx + dy * dy;
      if (ball && d_squared < reach_squared) {
        // Coverage of the device pixel by the disc, so the rim is smooth at every scale.
        const double coverage = std::clamp((ball->diameter / 2 - std::sqrt(d_squared)) * scale + 0.5, 0.0, 1.0);
        if (coverage > 0) out = pack(mix(unpack(out), shaded_ball(*ball, dx, dy, scale), coverage));
      }
      img.pixels[static_cast<std::size_t>(y) * device_side + x] = out;
    }
  }
  return img;
}

}  // namespace

int sprite_device_side(double scale) {
  if (!(scale > 0)) scale = 1;
  // The small allowance keeps 40 * 1.1 at 44 rather than 45.
  return std::max(1, static_cast<int>(std::ceil(sprite_side * scale - 1e-9)));
}

int ball_diameter(int sprite) {
  switch (size_of_sprite(sprite)) {
    case ball_size::large:
      return 31;
    case ball_size::medium:
      return 25;
    case ball_size::small:
      return 21;
    case ball_size::none:
      break;
  }
  return 0;
}

highlight_spot highlight_of(int sprite) {
  // The spot sits a little nearer the centre on the smaller balls.
  switch (size_of_sprite(sprite)) {
    case ball_size::large:
      return {5, 4, 2.8};
    case ball_size::medium:
      return {4, 3, 2.4};
    case ball_size::small:
      return {3, 3, 2.1};
    case ball_size::none:
      break;
  }
  return {};
}

rgb_image paint_sprite(int sprite, double scale, colour_marks marks) {
  if (!(scale > 0)) scale = 1;
  const int device_side = sprite_device_side(scale);
  const int d = ball_diameter(sprite);
  if (d == 0) return paint(device_side, scale, nullptr);
  const colour_facts& colour = *facts_of(colour_of_sprite(sprite));
  const highlight_spot spot = highlight_of(sprite);
  ball_style style{double(d), spot.left, spot.up, spot.radius, colour.centre, colour.highlight};
  if (marks == colour_marks::on) style.mark = colour.mark, style.mark_tone = colour.mark_tone;
  return paint(device_side, scale, &style);
}

rgb_image paint_icon(int size) {
  if (size < 1) return {};
  // A red ball a little larger than the game's, with a broad spot that still reads at 16 pixels.
  const ball_style style{35, 6, 5, 4.2, facts_of(red)->centre, facts_of(red)->highlight};
  return paint(size, size / double(sprite_side), &style);
}

}  // namespace zanbo
