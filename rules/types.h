#pragma once
// Plain value types shared by the whole game: cells, colours, sprites, 16-bit flags.
#include <cstdint>

namespace zanbo {

using cell_value = std::uint8_t;   // 0 empty, 1..7 a colour, 8 the path search's visited mark
using int16 = std::int16_t;        // cell indices, scores, counters
using flag16 = std::int16_t;       // a 16-bit flag: true is -1, false is 0, nonzero counts as true

inline constexpr flag16 flag_true = -1;
inline constexpr flag16 flag_false = 0;
// What a run scan's `flag` asks: the moved ball's runs score, a new ball's are removed without points.
inline constexpr flag16 award_points = flag_true;
inline constexpr flag16 no_points = flag_false;

inline constexpr int side = 9;  // rows, and columns
inline constexpr int cells = side * side;
inline constexpr int colours = 7;
inline constexpr int next_count = 3;  // the balls announced for the next turn
inline constexpr cell_value visited_mark = 8;

enum colour : cell_value { red = 1, green, blue, magenta, cyan, brown, yellow };

// Sprite numbers: 0 the empty tile, c large, c + 7 medium, c + 14 small ball of colour c.
inline constexpr int empty_tile = 0;
constexpr int large_ball(int c) { return c; }
constexpr int medium_ball(int c) { return c + colours; }
constexpr int small_ball(int c) { return c + 2 * colours; }
inline constexpr int sprite_count = 1 + 3 * colours;

// And back: the colour a sprite shows (0 for the empty tile or a number that is no sprite), and its size.
enum class ball_size { none, large, medium, small };
constexpr ball_size size_of_sprite(int sprite) {
  if (sprite < 1 || sprite >= sprite_count) return ball_size::none;
  return sprite <= colours ? ball_size::large : sprite <= 2 * colours ? ball_size::medium : ball_size::small;
}
constexpr int colour_of_sprite(int sprite) {
  return size_of_sprite(sprite) == ball_size::none ? 0 : (sprite - 1) % colours + 1;
}

constexpr int column_of(int cell) { return cell % side; }
constexpr int row_of(int cell) { return cell / side; }

}  // namespace zanbo
