#include <algorithm>
#include <cstdint>

#include "game.h"
#include "number_text.h"

namespace zanbo {

namespace {

// Across, down, then the two diagonals, each as its first side's step and its second side's; on
// the last one the side of larger indices comes first.
constexpr int side_steps[4][2] = {{-1, +1}, {-side, +side}, {-side - 1, side + 1}, {side - 1, 1 - side}};

// How far a side may walk from each cell before it would leave the board or wrap round a row,
// worked out once so the scan needs no edge test per step.
struct side_room {
  std::int8_t steps[cells][4][2];
};

constexpr side_room make_room() {
  side_room r{};
  for (int k = 0; k < cells; ++k) {
    const int row = row_of(k), column = column_of(k);
    const int up = row, down = side - 1 - row, left = column, right = side - 1 - column;
    const int room[4][2] = {{left, right},
                            {up, down},
                            {std::min(up, left), std::min(down, right)},
                            {std::min(down, left), std::min(up, right)}};
    for (int a = 0; a < 4; ++a)
      for (int s = 0; s < 2; ++s) r.steps[k][a][s] = static_cast<std::int8_t>(room[a][s]);
  }
  return r;
}
constexpr side_room room = make_room();

}  // namespace

flag16 game::was_removed(int16 Index, flag16 flag) {
  s_.cell_list_top = 0;
  const cell_value colour = s_.board[Index];
  for (int a = 0; a < 4; ++a) {
    std::array<int16, side> axis_cells{};  // entries 1..side - 1
    int16 axis_count = 0;
    for (int half = 0; half < 2; ++half) {
      int i = Index;
      for (int n = room.steps[Index][a][half]; n > 0; --n) {
        i += side_steps[a][half];
        if (s_.board[i] != colour) break;
        ++axis_count;
        axis_cells[axis_count] = static_cast<int16>(i);
      }
    }
    if (axis_count >= 4) {
      for (int k = 1; k <= axis_count; ++k) s_.cell_list[s_.cell_list_top + k] = axis_cells[k];
      s_.cell_list_top = static_cast<int16>(s_.cell_list_top + axis_count);
    }
  }
  if (s_.cell_list_top == 0) return flag_false;
  ++s_.cell_list_top;
  s_.cell_list[s_.cell_list_top] = Index;
  const int n = s_.cell_list_top;
  s_.removed_color = colour;
  for (int k = 1; k <= n; ++k) s_.board[s_.cell_list[k]] = 0;
  s_.ball_count = static_cast<std::uint8_t>(s_.ball_count - n);
  const int16 score_before = s_.score;
  if (flag != 0) {
    // A total past the 16-bit range would wrap negative; it stays at the largest score instead.
    s_.score = static_cast<int16>(std::min(32767, s_.score + 2 * n - 5));
    scr_.set_score_text(number_text(s_.score));
    if (s_.score != score_before) scr_.report({.what = what_happened::kind::score, .value = s_.score});
  }
  scr_.report({.what = what_happened::kind::removed,
               .cell = Index,
               .colour = colour,
               .value = s_.score - score_before,
               .cells = std::span<const int16>(s_.cell_list).subspan(1, n)});
  // The clock plays the three frames; the turn that called waits for them.
  s_.removing = flag_true;
  return flag_true;
}

}  // namespace zanbo
