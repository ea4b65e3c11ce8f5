// Speed of the rules: the walk, the run scan, and whole turns of headless play.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>

#include "rules/game.h"
#include "rules/headless_screen.h"
#include "tests/support/game_setup.h"

namespace {

using namespace zanbo;

using null_screen = headless_screen;

struct bench_game {
  null_screen scr;
  seeded_draws rnd{12345.0f};
  game g{scr, rnd};
  game_state& st = game_setup::of(g);
  bench_game() { st.selected = -1; }
  void put(int cell, int colour) {
    st.board[cell] = static_cast<cell_value>(colour);
    ++st.ball_count;
  }
};

void BM_found_path_empty_board_far_corner(benchmark::State& state) {
  bench_game b;
  b.put(0, red);
  for (auto _ : state) benchmark::DoNotOptimize(b.g.found_path(0, 80));
}
BENCHMARK(BM_found_path_empty_board_far_corner);

// The target is sealed off, so the walk enters and backs out of every other empty cell.
void BM_found_path_walled_off_target(benchmark::State& state) {
  bench_game b;
  b.put(0, red);
  b.put(71, blue);
  b.put(79, blue);
  for (auto _ : state) benchmark::DoNotOptimize(b.g.found_path(0, 80));
}
BENCHMARK(BM_found_path_walled_off_target);

// Arrival at the centre completing four balls on every axis, one short of a run each time.
void BM_was_removed_no_run(benchmark::State& state) {
  bench_game b;
  for (int k : {37, 38, 39, 13, 22, 31, 10, 20, 30, 16, 24, 32}) b.put(k, red);
  b.put(40, red);
  for (auto _ : state) benchmark::DoNotOptimize(b.g.was_removed(40, flag_true));
}
BENCHMARK(BM_was_removed_no_run);

// Four runs of nine through the centre; the 81-byte board is put back after each removal.
void BM_was_removed_centre_33(benchmark::State& state) {
  bench_game b;
  for (int k = 0; k < cells; ++k)
    if (row_of(k) == 4 || column_of(k) == 4 || row_of(k) == column_of(k) || row_of(k) + column_of(k) == 8)
      b.put(k, yellow);
  const auto star = b.g.board();
  for (auto _ : state) {
    b.st.board = star;
    b.st.ball_count = 33;
    b.st.score = 0;
    benchmark::DoNotOptimize(b.g.was_removed(40, flag_true));
  }
}
BENCHMARK(BM_was_removed_centre_33);

// The 81 cells as bits, for a quick flood fill when the player looks for a legal move.
__extension__ using bits = unsigned __int128;
constexpr bits one = 1;
constexpr bits all_cells = (one << 81) - 1;
constexpr bits column_mask(int c) {
  bits m = 0;
  for (int r = 0; r < 9; ++r) m |= one << (r * 9 + c);
  return m;
}
constexpr bits not_column_0 = all_cells & ~column_mask(0);
constexpr bits not_column_8 = all_cells & ~column_mask(8);

bits spread(bits b) {
  return b | ((b << 1) & not_column_0) | ((b >> 1) & not_column_8) | ((b << 9) & all_cells) | (b >> 9);
}

int lowest(bits b) {
  const auto lo = static_cast<std::uint64_t>(b);
  return lo != 0 ? std::countr_zero(lo) : 64 + std::countr_zero(static_cast<std::uint64_t>(b >> 64));
}

// The first set bit at or after `from`, wrapping round; `b` must not be empty.
int next_set(bits b, int from) {
  const bits ahead = b & ~((one << from) - 1);
  return lowest(ahead != 0 ? ahead : b);
}

struct player_rng {
  std::uint64_t s = 0x9e3779b97f4a7c15u;
  int below(int n) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    return static_cast<int>((s >> 32) % static_cast<std::uint64_t>(n));
  }
};

// One legal move: a random ball that can go somewhere, and a random empty cell it can reach.
bool choose_move(const game& g, player_rng& rng, int& from, int& to) {
  bits empty = 0, balls = 0;
  for (int k = 0; k < cells; ++k) (g.board()[k] == 0 ? empty : balls) |= one << k;
  if (empty == 0 || balls == 0) return false;
  int k = next_set(balls, rng.below(cells));
  for (int tried = 0; tried < 81; ++tried) {
    bits reach = spread(one << k) & empty;
    for (bits wider = spread(reach) & empty; wider != reach; wider = spread(reach) & empty) reach = wider;
    if (reach != 0) {
      from = k;
      to = next_set(reach, rng.below(cells));
      return true;
    }
    k = next_set(balls, k + 1);
  }
  return false;
}

void BM_self_play(benchmark::State& state) {
  bench_game b;
  b.g.set_sound(true);
  b.g.newgame();
  player_rng rng;
  std::int64_t turns = 0, games = 0;
  for (auto _ : state) {
    int from = 0, to = 0;
    if (b.g.game_over() != 0 || !choose_move(b.g, rng, from, to)) {
      b.g.newgame();
      ++games;
      continue;
    }
    b.g.field_MouseDown(static_cast<int16>(from));
    b.g.field_MouseDown(static_cast<int16>(to));
    play_out_removals(b.g);
    ++turns;
  }
  state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  state.counters["turns/game"] =
      benchmark::Counter(games > 0 ? static_cast<double>(turns) / static_cast<double>(games) : 0.0);
}
BENCHMARK(BM_self_play);

}  // namespace

BENCHMARK_MAIN();
