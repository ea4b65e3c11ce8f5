#include "game.h"

namespace zanbo {

void game::take_snapshot() {
  undo_board = board;
  undo_next = next_balls;
  undo_score = score;
  undo_count = ball_count;
}

void game::newgame() {
  std::array<int16, colours + 1> per_colour{};
  game_over = flag_false;
  ++game_serial;
  finish_enabled = true;
  scr_.enable_finish(true);
  undo_enabled = false;
  scr_.enable_undo(false);
  new_entry = -1;
  for (int k = 0; k < cells; ++k) {
    scr_.show_cell(k, empty_tile);
    board[k] = 0;
  }
  for (int i = 0; i < 3; ++i) {
    scr_.show_next(i, empty_tile);
    next_balls[i] = 0;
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
      const int p = free_cell_probe(board, k);
      board[p] = static_cast<cell_value>(c);
      scr_.show_cell(p, large_ball(c));
      ++per_colour[c];
    }
  } while (placed != 5);
  for (int i = 0; i < 3; ++i) {
    const int c = random_colour(rnd_);
    scr_.show_next(i, large_ball(c));
    next_balls[i] = static_cast<cell_value>(c);
  }
  selected = -1;
  removing = flag_false;
  ball_count = 5;
  score = 0;
  scr_.set_score_text("0");
  take_snapshot();
}

void game::set_record(int16 value) {
  record = value;
  scr_.set_record_text(number_text(value));
}

void game::fingame() {
  game_over = flag_true;
  ++game_serial;
  finish_enabled = false;
  scr_.enable_finish(false);
  undo_enabled = false;
  scr_.enable_undo(false);
  scr_.fingame();
}

void game::abandon_turn() {
  ++game_serial;
  removing = flag_false;
}

}  // namespace zanbo
