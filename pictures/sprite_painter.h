#pragma once
// The 22 sprites and the program's icon, computed as plain pixels at any scale.
// Kept free of any toolkit so the pictures can be tested and reused by the build-time generators.
#include <cstdint>
#include <vector>

#include "rules/types.h"

namespace zanbo {

struct rgb_image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row-major

  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline constexpr int sprite_side = 40;  // logical size of a cell picture, and so of a board cell

// Whether each colour's ball carries its own shape, for players who do not tell every hue apart.
enum class colour_marks { off, on };

// Device pixels of one side of a sprite painted at `scale` (ceil(40 * scale), at least 1).
int sprite_device_side(double scale);

// A sprite, numbered as rules/types.h numbers them, painted from its geometry directly at `scale`, so a
// HiDPI sprite is drawn, not enlarged. A number that is no sprite gives the empty tile; a scale that is
// not positive counts as 1. With the marks on, each ball carries its colour's shape (colour_table.h) in
// white or black, whichever stands out from the ball, clear of its highlight; the tile and the icon have
// none.
rgb_image paint_sprite(int sprite, double scale, colour_marks marks = colour_marks::off);

// The program's icon (a ball on a tile) as a square of `size` pixels; empty when size < 1.
rgb_image paint_icon(int size);

// Facts of the pictures, for the window and the tests (each colour's paint: colour_table.h).
int ball_diameter(int sprite);  // logical pixels; 0 for the empty tile

// The ball's pale highlight: its centre `left` and `up` of the ball's centre and the radius it reaches,
// in logical pixels; all 0 for the empty tile.
struct highlight_spot {
  double left = 0, up = 0, radius = 0;
};
highlight_spot highlight_of(int sprite);

inline constexpr std::uint32_t tile_face = 0xB0B0B0;   // 176, 176, 176
inline constexpr std::uint32_t tile_light = 0xECECEC;  // 236, 236, 236
inline constexpr std::uint32_t tile_dark = 0x646464;   // 100, 100, 100

}  // namespace zanbo
