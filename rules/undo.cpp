#include "game.h"
#include "number_text.h"

namespace zanbo {

void game::undo_proc() {
  // Refused while a removal is animated (the item stays enabled), and when there is nothing to take
  // back; nothing on the screen changes either way.
  if (s_.removing != 0 || !s_.undo_enabled) {
    scr_.report({.what = what_happened::kind::undo_refused});
    return;
  }
  s_.undo_enabled = false;
  scr_.enable_undo(false);
  if (s_.selected >= 0) scr_.report({.what = what_happened::kind::let_go, .cell = s_.selected});
  s_.selected = -1;
  s_.blink_phase = flag_false;
  s_.score = s_.undo_score;
  scr_.set_score_text(number_text(s_.score));
  scr_.report({.what = what_happened::kind::score, .value = s_.score});
  s_.ball_count = s_.undo_count;
  for (int cell = 0; cell < cells; ++cell) {
    s_.board[cell] = s_.undo_board[cell];
    scr_.show_cell(cell, large_ball(s_.board[cell]));
  }
  for (int k = 0; k < next_count; ++k) {
    s_.next_balls[k] = s_.undo_next[k];
    scr_.show_next(k, large_ball(s_.next_balls[k]));
  }
  scr_.report({.what = what_happened::kind::undone});
  scr_.report({.what = what_happened::kind::next_colours, .next = s_.next_balls});
  turn_over();
}

}  // namespace zanbo
