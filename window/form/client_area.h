#pragma once
// The main window's client area below the menu bar, in logical pixels: its size, and where the board's
// cells and the preview slots stand in it. Plain numbers, for the window, its tests and its tools.
#include "rules/types.h"
#include "pictures/sprite_painter.h"

namespace zanbo {

inline constexpr int client_width = 375;
inline constexpr int client_height = 446;

inline constexpr int cell_side = sprite_side;  // a cell shows one sprite at its logical size
inline constexpr int board_left = 8;
inline constexpr int board_top = 80;
constexpr int cell_left(int cell) { return board_left + cell_side * column_of(cell); }
constexpr int cell_top(int cell) { return board_top + cell_side * row_of(cell); }

inline constexpr int previews_left = 128;
inline constexpr int previews_top = 32;
constexpr int preview_left(int slot) { return previews_left + cell_side * slot; }

}  // namespace zanbo
