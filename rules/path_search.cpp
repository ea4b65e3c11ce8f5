#include <array>

#include "game.h"

namespace zanbo {

namespace {

// The direction codes the walk keeps on its stack.
enum direction : int16 { left = 0, up = 1, right = 2, down = 3 };

// What one step in each direction does to the cell and to its row and column.
struct step {
  int offset;
  int d_row;
  int d_column;
};
constexpr std::array<step, 4> steps{{{-1, 0, -1}, {-side, -1, 0}, {+1, 0, +1}, {+side, +1, 0}}};

using order = std::array<direction, 4>;

// Towards the target first. Columns are compared before rows; on the target's own row down comes
// before up. Null once the target is reached.
const order* preference(int row, int column, int t_row, int t_column) {
  static constexpr order left_up{left, up, right, down};
  static constexpr order left_down{left, down, right, up};
  static constexpr order right_up{right, up, left, down};
  static constexpr order right_down{right, down, left, up};
  static constexpr order straight_up{up, down, left, right};
  static constexpr order straight_down{down, up, left, right};
  if (t_column < column) return t_row < row ? &left_up : &left_down;
  if (t_column > column) return t_row < row ? &right_up : &right_down;
  if (t_row < row) return &straight_up;
  if (t_row > row) return &straight_down;
  return nullptr;
}

// A neighbour beyond an edge is never read, so the walk never wraps round a row's end.
bool open(const std::array<cell_value, cells>& board, int cell, int row, int column, const step& s) {
  const int r = row + s.d_row, c = column + s.d_column;
  return r >= 0 && r < side && c >= 0 && c < side && board[cell + s.offset] == 0;
}

}  // namespace

// A depth-first walk without recursion: `board` itself is the visited set, `cell_list` the stack.
flag16 game::found_path(int16 i, int16 j) {
  std::array<cell_value, cells>& board = s_.board;
  std::array<int16, cells>& cell_list = s_.cell_list;
  int16& cell_list_top = s_.cell_list_top;
  cell_list_top = 0;
  flag16 result = flag_false;
  int cell = i, row = row_of(i), column = column_of(i);
  const int t_row = row_of(j), t_column = column_of(j);
  for (;;) {
    const order* prefer = preference(row, column, t_row, t_column);
    if (prefer == nullptr) {
      result = flag_true;
      cell_list_top = 0;
      break;
    }
    bool stepped = false;
    for (const direction d : *prefer) {
      const step& s = steps[d];
      if (!open(board, cell, row, column, s)) continue;
      cell += s.offset;
      row += s.d_row;
      column += s.d_column;
      board[cell] = visited_mark;
      ++cell_list_top;
      cell_list[cell_list_top] = d;
      stepped = true;
      break;
    }
    if (stepped) continue;
    if (cell_list_top == 0) break;
    const step& back = steps[cell_list[cell_list_top]];
    cell -= back.offset;
    row -= back.d_row;
    column -= back.d_column;
    --cell_list_top;
  }
  for (cell_value& v : board)
    if (v == visited_mark) v = 0;
  return result;
}

}  // namespace zanbo
