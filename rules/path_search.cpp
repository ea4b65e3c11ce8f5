#include "game.h"

namespace zanbo {

namespace {

enum direction : int16 { left = 0, up = 1, right = 2, down = 3 };
constexpr int offset[4] = {-1, -9, +1, +9};
constexpr int d_column[4] = {-1, 0, +1, 0};
constexpr int d_row[4] = {0, -1, 0, +1};

using order = std::array<direction, 4>;

// Towards the target first; columns are compared before rows.
const order* preference(int column, int row, int t_column, int t_row) {
  static constexpr order left_above{left, up, right, down};
  static constexpr order left_level_or_below{left, down, right, up};
  static constexpr order right_above{right, up, left, down};
  static constexpr order right_level_or_below{right, down, left, up};
  static constexpr order same_above{up, down, left, right};
  static constexpr order same_below{down, up, left, right};
  if (t_column < column) return t_row < row ? &left_above : &left_level_or_below;
  if (t_column > column) return t_row < row ? &right_above : &right_level_or_below;
  if (t_row < row) return &same_above;
  if (t_row > row) return &same_below;
  return nullptr;  // reached
}

}  // namespace

// A depth-first walk without recursion: `board` itself is the visited set, `cell_list` the stack.
vb_bool game::found_path(int16 i, int16 j) {
  cell_list_top = 0;
  vb_bool result = vb_false;
  int cell = i;
  int row = row_of(i);
  int column = column_of(i);
  const int t_row = row_of(j);
  const int t_column = column_of(j);
  for (;;) {
    const bool open[4] = {
        column > 0 && board[cell - 1] == 0,
        row > 0 && board[cell - 9] == 0,
        column < 8 && board[cell + 1] == 0,
        row < 8 && board[cell + 9] == 0,
    };
    const order* prefs = preference(column, row, t_column, t_row);
    if (prefs == nullptr) {
      result = vb_true;
      cell_list_top = 0;
      break;
    }
    int chosen = -1;
    for (const direction d : *prefs) {
      if (open[d]) {
        chosen = d;
        break;
      }
    }
    if (chosen >= 0) {
      cell += offset[chosen];
      column += d_column[chosen];
      row += d_row[chosen];
      board[cell] = visited_mark;
      ++cell_list_top;
      cell_list[cell_list_top] = static_cast<int16>(chosen);
      continue;
    }
    if (cell_list_top == 0) break;
    const int back = cell_list[cell_list_top];
    cell -= offset[back];
    column -= d_column[back];
    row -= d_row[back];
    --cell_list_top;
  }
  for (auto& v : board) {
    if (v == visited_mark) v = 0;
  }
  return result;
}

}  // namespace zanbo
