#include <cstdint>

#include "game.h"

namespace zanbo {

namespace {

enum direction : std::int8_t { left = 0, up = 1, right = 2, down = 3, none = -1 };

// Towards the target first; columns are compared before rows. Indexed by where the target lies:
// (column sign + 1) * 3 + (row sign + 1). The middle entry (target reached) is never used.
constexpr direction orders[9][4] = {
    {left, up, right, down},  {left, down, right, up}, {left, down, right, up},
    {up, down, left, right},  {none, none, none, none}, {down, up, left, right},
    {right, up, left, down},  {right, down, left, up}, {right, down, left, up},
};

constexpr int sign(int v) { return (v > 0) - (v < 0); }

// Left -1, up -9, right +1, down +9, and the coordinate each one changes.
constexpr int step_sign(int d) { return (d & 2) != 0 ? 1 : -1; }
constexpr int d_row_of(int d) { return (d & 1) != 0 ? step_sign(d) : 0; }
constexpr int d_column_of(int d) { return (d & 1) != 0 ? 0 : step_sign(d); }
constexpr int offset_of(int d) { return (d & 1) != 0 ? 9 * step_sign(d) : step_sign(d); }

// The first open direction of each order, for every set of open directions (bit d: d is open),
// so that choosing a step is one look-up rather than a chain of branches.
struct choice_table {
  direction first[9][16];
};

constexpr choice_table make_choices() {
  choice_table t{};
  for (int o = 0; o < 9; ++o) {
    for (int open = 0; open < 16; ++open) {
      t.first[o][open] = none;
      for (const direction d : orders[o]) {
        if (d != none && (open & (1 << d)) != 0) {
          t.first[o][open] = d;
          break;
        }
      }
    }
  }
  return t;
}
constexpr choice_table choices = make_choices();

}  // namespace

// A depth-first walk without recursion: `board` itself is the visited set, `cell_list` the stack.
flag16 game::found_path(int16 i, int16 j) {
  // The stack height lives in a register during the walk; the marks written to the board would
  // otherwise force it back to memory at every step. It is 0 again whenever the walk returns.
  int top = 0;
  flag16 result = flag_false;
  cell_value* const b = board.data();
  int cell = i;
  int row = row_of(i);
  int column = column_of(i);
  const int t_row = row_of(j);
  const int t_column = column_of(j);
  for (;;) {
    const int where = (sign(t_column - column) + 1) * 3 + sign(t_row - row) + 1;
    if (where == 4) {
      result = flag_true;
      top = 0;
      break;
    }
    // A neighbour beyond an edge is never read, so the walk never wraps round a row's end.
    const unsigned open = unsigned{column > 0 && b[cell - 1] == 0} |
                          unsigned{row > 0 && b[cell - 9] == 0} << 1 |
                          unsigned{column < 8 && b[cell + 1] == 0} << 2 |
                          unsigned{row < 8 && b[cell + 9] == 0} << 3;
    const direction chosen = choices.first[where][open];
    if (chosen != none) {
      cell += offset_of(chosen);
      row += d_row_of(chosen);
      column += d_column_of(chosen);
      b[cell] = visited_mark;
      ++top;
      cell_list[top] = chosen;
      continue;
    }
    if (top == 0) break;
    const int back = cell_list[top];
    cell -= offset_of(back);
    row -= d_row_of(back);
    column -= d_column_of(back);
    --top;
  }
  cell_list_top = static_cast<int16>(top);
  // Written without a branch so the wipe runs in vector registers instead of mispredicting per cell.
  for (auto& v : board) v = v == visited_mark ? cell_value{0} : v;
  return result;
}

}  // namespace zanbo
