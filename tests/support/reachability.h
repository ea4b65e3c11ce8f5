#pragma once
// Which empty cells a ball can reach, found by a plain flood fill over steps across and down, apart
// from the rules' own walk, so tests can check the walk's answers against it.
#include <array>
#include <vector>

#include "rules/types.h"

namespace zanbo::testing {

// The empty cells joined to `from` by a chain of empty cells, `from` itself not included.
inline std::vector<int> reachable_from(const std::array<cell_value, cells>& b, int from) {
  std::vector<int> out, todo;
  // Room for every cell at once: random play asks this for every ball at every press.
  out.reserve(cells);
  todo.reserve(cells);
  todo.push_back(from);
  std::array<bool, cells> seen{};
  seen[from] = true;
  while (!todo.empty()) {
    const int k = todo.back();
    todo.pop_back();
    const int r = row_of(k), c = column_of(k);
    for (const int n : {c > 0 ? k - 1 : -1, r > 0 ? k - side : -1, c < side - 1 ? k + 1 : -1,
                        r < side - 1 ? k + side : -1}) {
      if (n < 0 || seen[n] || b[n] != 0) continue;
      seen[n] = true;
      out.push_back(n);
      todo.push_back(n);
    }
  }
  return out;
}

// Whether a ball at `from` can travel to `to`; a cell reaches itself.
inline bool reachable(const std::array<cell_value, cells>& b, int from, int to) {
  if (from == to) return true;
  for (const int k : reachable_from(b, from))
    if (k == to) return true;
  return false;
}

}  // namespace zanbo::testing
