// Picks the next move of a player who builds one row of five, from the board as screen_check reads it.
// Usage: line_move < CELLS   (81 sprite numbers, as screen_check prints them)
// Prints "FROM TO N FIRST": a ball to move, the empty cell it can reach, N the balls of its colour in
// the five cells from FIRST on that it joins (5: this move completes a row). Prints nothing when no
// ball can move at all.
#include <array>
#include <cstdio>
#include <queue>

namespace {

constexpr int side = 9;
constexpr int cells = side * side;

using board = std::array<int, cells>;  // colour 1..7, 0 empty

// The empty cells a ball at `from` can reach, stepping across, down, up or left.
std::array<bool, cells> reachable(const board& b, int from) {
  std::array<bool, cells> seen{};
  std::queue<int> todo;
  todo.push(from);
  while (!todo.empty()) {
    const int k = todo.front();
    todo.pop();
    const int r = k / side, c = k % side;
    const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[0] >= side || n[1] < 0 || n[1] >= side) continue;
      const int m = n[0] * side + n[1];
      if (seen[m] || b[m] != 0) continue;
      seen[m] = true;
      todo.push(m);
    }
  }
  return seen;
}

}  // namespace

int main() {
  board b{};
  for (int k = 0; k < cells; ++k) {
    int sprite = 0;
    if (std::scanf("%d", &sprite) != 1) return 2;
    b[k] = sprite <= 0 ? 0 : (sprite - 1) % 7 + 1;
  }
  int best_from = -1, best_to = -1, best_count = -1, best_first = 0;
  // Every five cells in a row, for every colour they can still become: the most balls of that colour
  // already there, and a ball of it from elsewhere that can reach one of the empty ones.
  for (int r = 0; r < side; ++r) {
    for (int c0 = 0; c0 + 5 <= side; ++c0) {
      for (int colour = 1; colour <= 7; ++colour) {
        int count = 0;
        bool open = true;
        for (int c = c0; c < c0 + 5; ++c) {
          const int v = b[r * side + c];
          count += v == colour;
          open = open && (v == 0 || v == colour);
        }
        if (!open || count <= best_count - 1) continue;
        for (int from = 0; from < cells; ++from) {
          if (b[from] != colour || (from / side == r && from % side >= c0 && from % side < c0 + 5)) continue;
          const auto can = reachable(b, from);
          for (int c = c0; c < c0 + 5; ++c) {
            const int to = r * side + c;
            if (b[to] == 0 && can[to] && count + 1 > best_count) {
              best_from = from, best_to = to, best_count = count + 1, best_first = r * side + c0;
            }
          }
        }
      }
    }
  }
  if (best_from < 0) {
    // No row to build: any move at all, so that new balls come.
    for (int from = 0; from < cells && best_from < 0; ++from) {
      if (b[from] == 0) continue;
      const auto can = reachable(b, from);
      for (int to = 0; to < cells; ++to) {
        if (can[to]) {
          best_from = from, best_to = to, best_count = 0;
          break;
        }
      }
    }
  }
  if (best_from >= 0) std::printf("%d %d %d %d\n", best_from, best_to, best_count, best_first);
  return 0;
}
