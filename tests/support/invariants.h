#pragma once
// What holds of the game's state between any two events, checked the same way by the rules tests,
// self-play and the soak.
#include <algorithm>
#include <array>
#include <string>

#include "rules/game.h"

namespace zanbo::testing {

namespace detail {

// A position as the board and the undo snapshot each hold one.
inline std::string broken_position(const std::array<cell_value, cells>& b, const std::array<cell_value, next_count>& next,
                                   int count, int score, const std::string& which) {
  for (int k = 0; k < cells; ++k)
    if (b[k] > colours) return which + ": cell " + std::to_string(k) + " holds " + std::to_string(b[k]);
  const auto balls = std::count_if(b.begin(), b.end(), [](cell_value v) { return v != 0; });
  if (balls != count)
    return which + ": count " + std::to_string(count) + " but " + std::to_string(balls) + " balls";
  for (int i = 0; i < next_count; ++i)
    if (next[i] < 1 || next[i] > colours)
      return which + ": next ball " + std::to_string(i) + " of colour " + std::to_string(next[i]);
  if (score < 0) return which + ": score " + std::to_string(score);
  return {};
}

}  // namespace detail

// The first invariant that is broken, or an empty text when they all hold.
inline std::string broken_invariant(const game& g) {
  std::string why = detail::broken_position(g.board(), g.next_balls(), g.ball_count(), g.score(), "the board");
  // The snapshot is what Undo would bring back: it must be a position as sound as the board.
  if (why.empty())
    why = detail::broken_position(g.undo_board(), g.undo_next(), g.undo_count(), g.undo_score(), "the undo snapshot");
  if (!why.empty()) return why;
  if (g.selected() != -1 && (g.selected() < 0 || g.selected() >= cells || g.board()[g.selected()] == 0))
    return "selected is " + std::to_string(g.selected()) + ", not a ball";
  if (g.removing() != 0) return "a removal is still pending";
  return {};
}

}  // namespace zanbo::testing
