// Long random games with every invariant checked after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "fakes.h"
#include "rules/headless_screen.h"

namespace zanbo::testing {
namespace {

// Keeps the picture of every cell and slot, as the turn and the game's own clock draw them.
class picture_screen final : public headless_screen {
 public:
  std::array<int, cells> shown{};
  std::array<int, 3> next{};
  int game_ends = 0;
  int turns_over = 0;            // turn_over reports
  int over_while_removing = 0;   // of them, told while a removal's frames were still to come
  const game* g = nullptr;

  void show_cell(int cell, int sprite) override { shown.at(static_cast<std::size_t>(cell)) = sprite; }
  void show_next(int slot, int sprite) override { next.at(static_cast<std::size_t>(slot)) = sprite; }
  void game_ended(int16) override { ++game_ends; }
  void report(const what_happened& w) override {
    if (w.what != what_happened::kind::turn_over) return;
    ++turns_over;
    over_while_removing += g->removing() != 0;
  }
};

// A press, then the clock until the removals it started are over; each removal is checked as it
// starts. The press is one turn, told over once, after its last frame.
void press_and_play(game& g, picture_screen& scr, int16 cell) {
  const int turns_before = scr.turns_over;
  g.field_MouseDown(cell);
  while (g.removing() != 0) {
    for (int k = 1; k <= g.cell_list_top(); ++k)
      EXPECT_EQ(g.board()[g.cell_list()[k]], 0) << "a removed cell still holds a ball";
    do {
      g.Timer1_Timer(true);
    } while (g.vanish_phase() != 0);
  }
  EXPECT_EQ(scr.turns_over, turns_before + 1) << "a press at " << cell;
  EXPECT_EQ(scr.over_while_removing, 0) << "a press at " << cell;
}

// Every arrival is checked, so no run of five can stand on the board between turns.
bool has_run_of_five(const board_t& b) {
  const int dr[4] = {0, 1, 1, 1}, dc[4] = {1, 0, 1, -1};
  for (int k = 0; k < cells; ++k) {
    if (b[k] == 0) continue;
    for (int a = 0; a < 4; ++a) {
      int n = 1, r = row_of(k), c = column_of(k);
      while (n < 5) {
        r += dr[a], c += dc[a];
        if (r < 0 || r > 8 || c < 0 || c > 8 || b[r * 9 + c] != b[k]) break;
        ++n;
      }
      if (n == 5) return true;
    }
  }
  return false;
}

::testing::AssertionResult screen_matches(const game& g, const picture_screen& scr) {
  for (int k = 0; k < cells; ++k)
    if (scr.shown[k] != large_ball(g.board()[k]))
      return ::testing::AssertionFailure() << "cell " << k << " shows " << scr.shown[k] << " but holds "
                                           << int{g.board()[k]};
  for (int s = 0; s < 3; ++s)
    if (scr.next[s] != large_ball(g.next_balls()[s]))
      return ::testing::AssertionFailure() << "slot " << s << " shows " << scr.next[s];
  return ::testing::AssertionSuccess();
}

// Labels each empty cell with its region of empty cells (the cells the oracle reaches from it); -1 for a
// ball. A ball can go exactly to the cells of the regions beside it, so one fill per region serves all.
std::array<int, cells> empty_regions(const board_t& b) {
  std::array<int, cells> label;
  label.fill(-1);
  int next = 0;
  for (int start = 0; start < cells; ++start) {
    if (b[start] != 0 || label[start] >= 0) continue;
    label[start] = next;
    for (const int k : reachable_from(b, start)) label[k] = next;
    ++next;
  }
  return label;
}

// Whether a ball of `colour` arriving at `to` would stand in a line of five.
bool completes_run(const board_t& b, int from, int to) {
  const cell_value colour = b[from];
  const int dr[4] = {0, 1, 1, 1}, dc[4] = {1, 0, 1, -1};
  for (int a = 0; a < 4; ++a) {
    int n = 1;
    for (const int sign : {-1, 1}) {
      int r = row_of(to) + sign * dr[a], c = column_of(to) + sign * dc[a];
      while (r >= 0 && r <= 8 && c >= 0 && c <= 8 && r * 9 + c != from && b[r * 9 + c] == colour) {
        ++n;
        r += sign * dr[a], c += sign * dc[a];
      }
    }
    if (n >= 5) return true;
  }
  return false;
}

TEST(self_play, random_games_keep_every_invariant_after_each_press) {
  picture_screen scr;
  seeded_draws rnd(41234.5f);
  game g(scr, rnd);
  scr.g = &g;
  g.set_sound(true);
  g.newgame();
  std::mt19937 player(7);

  int moves = 0, games = 1, removals = 0;
  for (int step = 0; step < 30000; ++step) {
    const int roll = static_cast<int>(player() % 1000);
    const board_t before = g.board();
    const int16 score_before = g.score();
    if (roll < 5) {
      if (g.undo_enabled()) g.undo_proc();  // the menu offers it only then
    } else if (g.game_over() || roll == 5) {
      g.newgame();
      ++games;
    } else if (roll < 400) {
      // Any cell at all: selections, refused moves, presses on empty cells with nothing selected.
      const auto press = static_cast<int16>(player() % cells);
      const int16 from = g.selected();
      const bool try_move = from >= 0 && before[press] == 0;
      const bool expect_move = try_move && reachable(before, from, press);
      press_and_play(g, scr, press);
      if (try_move) {
        // A move clears the selection; a refused one keeps it.
        ASSERT_EQ(g.selected() == -1, expect_move)
            << "step " << step << ": the move from " << from << " to " << press << " disagrees with reachability";
        if (expect_move) {
          ++moves;
        } else {
          ASSERT_EQ(g.board(), before) << "a refused move changed the board";
        }
      }
    } else {
      // A legal move, one that completes a run when there is one, as a player would look for.
      std::vector<std::pair<int, int>> legal, scoring;
      const bool greedy = player() % 2 != 0;
      const auto region = empty_regions(before);
      for (int from = 0; from < cells; ++from) {
        if (before[from] == 0) continue;
        const int r = row_of(from), c = column_of(from);
        std::array<int, 4> near{-1, -1, -1, -1};
        int i = 0;
        for (const int n : {c > 0 ? from - 1 : -1, r > 0 ? from - 9 : -1, c < 8 ? from + 1 : -1, r < 8 ? from + 9 : -1})
          if (n >= 0) near[i++] = region[n];
        for (int to = 0; to < cells; ++to) {
          if (region[to] < 0 || std::find(near.begin(), near.end(), region[to]) == near.end()) continue;
          legal.emplace_back(from, to);
          if (greedy && completes_run(before, from, to)) scoring.emplace_back(from, to);
        }
      }
      ASSERT_FALSE(legal.empty()) << "a running game always has a move";
      const auto& pick = scoring.empty() ? legal : scoring;
      const auto [from, to] = pick[player() % pick.size()];
      press_and_play(g, scr, static_cast<int16>(from));
      press_and_play(g, scr, static_cast<int16>(to));
      ASSERT_EQ(g.selected(), -1) << "step " << step << ": legal move " << from << " to " << to << " refused";
      ++moves;
      if (&pick == &scoring) {
        ASSERT_GT(g.score(), score_before) << "step " << step;
      }
    }
    if (g.score() != score_before && g.undo_enabled()) {
      ++removals;
      ASSERT_GE(g.score() - score_before, 5) << "step " << step;
      ASSERT_EQ((g.score() - score_before) % 2, 1) << "points are 2N - 5";
    }
    ASSERT_TRUE(invariants_hold(g)) << "step " << step;
    ASSERT_FALSE(has_run_of_five(g.board())) << "step " << step;
    ASSERT_TRUE(screen_matches(g, scr)) << "step " << step;
    ASSERT_LE(g.cell_list_top(), 80);
    ASSERT_EQ(g.game_over() != 0, g.ball_count() == cells) << "step " << step;
    ASSERT_GE(g.score(), 0);
  }
  std::printf("%d moves, %d games, %d ended full, %d scoring removals\n", moves, games, scr.game_ends, removals);
  // The walk has really been exercised: many moves, games played to the end, runs removed.
  EXPECT_GT(moves, 10000);
  EXPECT_GT(scr.game_ends, 10);
  EXPECT_GT(removals, 100);
}

}  // namespace
}  // namespace zanbo::testing
