#include <algorithm>

#include "game.h"

namespace zanbo {

namespace {

struct side_walk {
  int step;
  bool (*stop)(int i);
};

struct axis {
  side_walk first, second;
};

bool top_row(int i) { return i < 9; }
bool bottom_row(int i) { return i > 71; }
bool left_column(int i) { return column_of(i) == 0; }
bool right_column(int i) { return column_of(i) == 8; }

// Across, down, then the two diagonals; on the last one the side of larger indices comes first.
constexpr axis axes[4] = {
    {{-1, left_column}, {+1, right_column}},
    {{-9, top_row}, {+9, bottom_row}},
    {{-10, [](int i) { return top_row(i) || left_column(i); }},
     {+10, [](int i) { return bottom_row(i) || right_column(i); }}},
    {{+8, [](int i) { return bottom_row(i) || left_column(i); }},
     {-8, [](int i) { return top_row(i) || right_column(i); }}},
};

}  // namespace

vb_bool game::was_removed(int16 Index, vb_bool flag) {
  cell_list_top = 0;
  const cell_value colour = board[Index];
  for (const axis& a : axes) {
    std::array<int16, 9> axis_cells{};  // entries 1..8
    int16 axis_count = 0;
    for (const side_walk& s : {a.first, a.second}) {
      int i = Index;
      while (!s.stop(i)) {
        i += s.step;
        if (board[i] != colour) break;
        ++axis_count;
        axis_cells[axis_count] = static_cast<int16>(i);
      }
    }
    if (axis_count >= 4) {
      for (int k = 1; k <= axis_count; ++k) cell_list[cell_list_top + k] = axis_cells[k];
      cell_list_top = static_cast<int16>(cell_list_top + axis_count);
    }
  }
  if (cell_list_top == 0) return vb_false;
  ++cell_list_top;
  cell_list[cell_list_top] = Index;
  const int n = cell_list_top;
  removed_color = colour;
  for (int k = 1; k <= n; ++k) board[cell_list[k]] = 0;
  ball_count = static_cast<std::uint8_t>(ball_count - n);
  if (flag != 0) {
    // A total past the 16-bit range would wrap negative; it stays at the largest score instead.
    score = static_cast<int16>(std::min(32767, score + 2 * n - 5));
    scr_.set_score_text(number_text(score));
  }
  removing = vb_true;
  scr_.wait_while_removing();
  return vb_true;
}

}  // namespace zanbo
