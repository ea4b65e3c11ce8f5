#include "game.h"
#include "number_text.h"

namespace zanbo {

void game::take_snapshot() {
  s_.undo_board = s_.board;
  s_.undo_next = s_.next_balls;
  s_.undo_score = s_.score;
  s_.undo_count = s_.ball_count;
}

using happened = what_happened::kind;

void game::newgame() {
  turn_.drop();
  scr_.report({.what = happened::new_game});
  std::array<int16, colours + 1> per_colour{};
  s_.game_over = flag_false;
  s_.finish_enabled = true;
  scr_.enable_finish(true);
  s_.undo_enabled = false;
  scr_.enable_undo(false);
  for (int k = 0; k < cells; ++k) {
    scr_.show_cell(k, empty_tile);
    s_.board[k] = 0;
  }
  for (int i = 0; i < next_count; ++i) {
    scr_.show_next(i, empty_tile);
    s_.next_balls[i] = 0;
  }
  // At most two balls of a colour: a third draw of a full colour is thrown away with its cell.
  int placed = 0;
  do {
    ++placed;
    const int c = random_colour(rnd_);
    const int k = random_cell(rnd_);
    if (per_colour[c] > 1) {
      --placed;
    } else {
      const int p = free_cell_probe(s_.board, k);
      s_.board[p] = static_cast<cell_value>(c);
      scr_.show_cell(p, large_ball(c));
      scr_.report({.what = happened::landed, .cell = p, .colour = c});
      ++per_colour[c];
    }
  } while (placed != 5);
  for (int i = 0; i < next_count; ++i) {
    const int c = random_colour(rnd_);
    scr_.show_next(i, large_ball(c));
    s_.next_balls[i] = static_cast<cell_value>(c);
  }
  scr_.report({.what = happened::next_colours, .next = s_.next_balls});
  if (s_.selected >= 0) scr_.report({.what = happened::let_go, .cell = s_.selected});
  s_.selected = -1;
  s_.removing = flag_false;
  // A removal cut short by the new game must not leave the next one starting mid-way.
  s_.vanish_phase = 0;
  s_.ball_count = 5;
  s_.score = 0;
  scr_.set_score_text("0");
  scr_.report({.what = happened::score, .value = 0});
  take_snapshot();
  turn_over();
}

}  // namespace zanbo
