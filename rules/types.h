#pragma once
// Plain value types shared by the whole game: cells, colours, sprites, 16-bit flags.
#include <cstdint>
#include <string>

namespace zanbo {

using cell_value = std::uint8_t;   // 0 empty, 1..7 a colour, 8 the path search's visited mark
using int16 = std::int16_t;        // cell indices, scores, counters
using flag16 = std::int16_t;       // a 16-bit flag: true is -1, false is 0, nonzero counts as true

inline constexpr flag16 flag_true = -1;
inline constexpr flag16 flag_false = 0;

inline constexpr int cells = 81;
inline constexpr int side = 9;
inline constexpr int colours = 7;
inline constexpr cell_value visited_mark = 8;

enum colour : cell_value { red = 1, green, blue, magenta, cyan, brown, yellow };

// Sprite numbers: 0 the empty tile, c large, c + 7 medium, c + 14 small ball of colour c.
inline constexpr int empty_tile = 0;
constexpr int large_ball(int c) { return c; }
constexpr int medium_ball(int c) { return c + 7; }
constexpr int small_ball(int c) { return c + 14; }
inline constexpr int sprite_count = 22;

constexpr int column_of(int cell) { return cell % side; }
constexpr int row_of(int cell) { return cell / side; }

// Decimal text with a leading blank for zero and positive numbers, a minus sign otherwise.
std::string number_text(long value);

}  // namespace zanbo
