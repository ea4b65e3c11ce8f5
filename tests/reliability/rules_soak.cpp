// Plays the rules headless for a given number of moves of random legal play, checking every invariant of
// the state after each step, and exits 1 at the first one broken with the seed and step to replay it.
// Usage: rules_soak MOVES [SEED]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "rules/draws.h"
#include "rules/game.h"
#include "rules/headless_screen.h"
#include "tests/support/invariants.h"
#include "tests/support/reachability.h"

using namespace zanbo;

namespace {

using board_t = std::array<cell_value, cells>;

unsigned long seed_used = 0;
long step = 0;

[[noreturn]] void fail(const game& g, const std::string& what) {
  std::fprintf(stderr, "FAIL at step %ld (seed %lu): %s\nboard:\n", step, seed_used, what.c_str());
  for (int k = 0; k < cells; ++k) std::fprintf(stderr, "%d%c", int{g.board()[k]}, k % 9 == 8 ? '\n' : ' ');
  std::exit(1);
}

// The window's part, reduced to counting the game ends.
class quiet_screen final : public headless_screen {
 public:
  long game_ends = 0;
  void game_ended(int16) override { ++game_ends; }
};

// A press, then the clock until the removals it started are over, as the window's timer plays them;
// each removal is checked as it starts.
long removals = 0;
void press_and_play(game& g, int cell) {
  g.field_MouseDown(static_cast<int16>(cell));
  while (g.removing() != 0) {
    ++removals;
    if (g.cell_list_top() < 5) fail(g, "a removal of fewer than five balls");
    for (int k = 1; k <= g.cell_list_top(); ++k)
      if (g.board()[g.cell_list()[k]] != 0) fail(g, "a removed cell still holds a ball");
    do {
      g.Timer1_Timer(true);
    } while (g.vanish_phase() != 0);
  }
}

void check_invariants(const game& g) {
  const std::string why = testing::broken_invariant(g);
  if (!why.empty()) fail(g, why);
  if ((g.game_over() != 0) != (g.ball_count() == cells)) fail(g, "game over and a full board disagree");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MOVES [SEED]\n", argv[0]);
    return 2;
  }
  const long moves_wanted = std::atol(argv[1]);
  seed_used = argc > 2 ? std::stoul(argv[2]) : 20240601;
  std::mt19937_64 player(seed_used);
  quiet_screen scr;
  seeded_draws rnd(static_cast<float>(seed_used % 86400) + 0.5f);
  game g(scr, rnd);
  g.set_sound(true);

  const auto started = std::chrono::steady_clock::now();
  long moves = 0, games = 0, undos = 0;
  g.newgame();
  ++games;
  for (step = 0; moves < moves_wanted; ++step) {
    if (g.game_over() != 0) {
      g.newgame();
      ++games;
      if (g.ball_count() != 5 || g.score() != 0 || g.undo_enabled()) fail(g, "a new game does not start afresh");
      check_invariants(g);
      continue;
    }
    // A random ball that can move, to a random empty cell it can reach.
    std::vector<int> movable;
    std::vector<std::vector<int>> targets(cells);
    for (int k = 0; k < cells; ++k) {
      if (g.board()[k] == 0) continue;
      targets[k] = testing::reachable_from(g.board(), k);
      if (!targets[k].empty()) movable.push_back(k);
    }
    if (movable.empty()) {
      // Only an emptied board has no move (five balls lined up and taken away at once).
      if (g.ball_count() != 0) fail(g, "a board with balls and empty cells but no move");
      g.newgame();
      ++games;
      continue;
    }
    const int from = movable[player() % movable.size()];
    const int to = targets[from][player() % targets[from].size()];

    // The walk itself on a reachable and, when there is one, an unreachable cell: it answers like the
    // search above, leaves the board as it found it and its stack empty.
    const board_t before = g.board();
    std::vector<int> unreachable;
    for (int k = 0; k < cells; ++k)
      if (g.board()[k] == 0 && std::find(targets[from].begin(), targets[from].end(), k) == targets[from].end())
        unreachable.push_back(k);
    if (g.found_path(static_cast<int16>(from), static_cast<int16>(to)) == 0) fail(g, "the walk misses a reachable cell");
    if (g.cell_list_top() != 0 || g.board() != before) fail(g, "the walk left its stack or marks behind");
    if (!unreachable.empty()) {
      const int far = unreachable[player() % unreachable.size()];
      if (g.found_path(static_cast<int16>(from), static_cast<int16>(far)) != 0)
        fail(g, "the walk reaches a cell cut off from " + std::to_string(from));
      if (g.cell_list_top() != 0 || g.board() != before) fail(g, "a failed walk left its stack or marks behind");
    }

    const auto next_before = g.next_balls();
    const int count_before = g.ball_count(), score_before = g.score();
    press_and_play(g, from);
    if (g.selected() != from) fail(g, "a press on a ball does not select it");
    press_and_play(g, to);
    ++moves;
    if (g.selected() != -1) fail(g, "a legal move was refused");
    if (g.score() < score_before) fail(g, "the score went down");
    check_invariants(g);

    if (g.undo_enabled() && player() % 20 == 0) {
      g.undo_proc();
      ++undos;
      if (g.board() != before || g.next_balls() != next_before || g.ball_count() != count_before || g.score() != score_before)
        fail(g, "undo did not bring back the position before the move");
      if (g.undo_enabled()) fail(g, "undo stays offered after use");
      check_invariants(g);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%ld moves in %ld games (seed %lu): %ld filled the board, %ld removals, %ld undos; %.1f s\n", moves,
              games, seed_used, scr.game_ends, removals, undos, seconds);
  return 0;
}
