#include "game.h"

namespace zanbo {

void game::undo_proc() {
  if (removing != 0) return;  // refused while a removal is animated; the item stays enabled
  undo_enabled = false;
  scr_.enable_undo(false);
  selected = -1;
  blink_phase = flag_false;
  score = undo_score;
  scr_.set_score_text(number_text(score));
  ball_count = undo_count;
  for (int cell = 0; cell < cells; ++cell) {
    board[cell] = undo_board[cell];
    scr_.show_cell(cell, large_ball(board[cell]));
  }
  for (int k = 0; k < 3; ++k) {
    next_balls[k] = undo_next[k];
    scr_.show_next(k, large_ball(next_balls[k]));
  }
}

}  // namespace zanbo
