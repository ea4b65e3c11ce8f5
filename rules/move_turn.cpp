#include "game.h"

namespace zanbo {

using happened = what_happened::kind;

void game::field_MouseDown(int16 Index) {
  // A press on a finished game's board changes nothing; the turn it makes tells the end again.
  if (s_.game_over != 0) {
    turn_over();
    return;
  }
  // While a removal is being animated the board takes no presses: the animation still reads
  // cell_list, and the waiting turn must finish on the board it started with.
  if (s_.removing != 0) return;
  turn_ = move_turn(Index);
  end_turn_if_done();
}

// The whole turn in its order. It stops at each removal (co_await) and the clock's last frame of
// that removal lets it go on; a new game, a game end or the close destroys it where it stands.
// Its result says whether it placed the 81st ball.
turn game::move_turn(int16 Index) {
  std::array<cell_value, cells>& board = s_.board;
  if (board[Index] != 0) {
    if (s_.selected >= 0 && s_.selected != Index) {
      scr_.show_cell(s_.selected, large_ball(board[s_.selected]));
      scr_.report({.what = happened::let_go, .cell = s_.selected});
    }
    if (s_.selected != Index) {
      s_.selected = Index;
      s_.blink_phase = flag_false;
      scr_.report({.what = happened::selected, .cell = Index});
    }
    co_return false;
  }
  if (s_.selected == -1) co_return false;
  if (found_path(s_.selected, Index) == 0) {
    if (s_.sound_on != 0) {
      scr_.play(sound::s4, play_mode::interrupting);
    } else {
      scr_.beep();
    }
    scr_.report({.what = happened::refused, .cell = Index, .from = s_.selected});
    co_return false;
  }
  take_snapshot();
  s_.undo_enabled = true;
  scr_.enable_undo(true);
  const cell_value c = board[s_.selected];
  scr_.show_cell(Index, large_ball(c));
  board[Index] = c;
  scr_.show_cell(s_.selected, empty_tile);
  board[s_.selected] = 0;
  const int from = s_.selected;
  s_.selected = -1;
  s_.blink_phase = flag_false;
  scr_.report({.what = happened::moved, .cell = Index, .from = from, .colour = c});
  if (was_removed(Index, award_points) != 0) {
    co_await removal_wait{};
    co_return false;
  }
  if (s_.sound_on != 0) scr_.play(sound::s3, play_mode::interrupting);
  for (int k = 0; k < next_count; ++k) {
    const int cell = free_cell_probe(board, random_cell(rnd_));
    board[cell] = s_.next_balls[k];
    scr_.show_cell(cell, large_ball(s_.next_balls[k]));
    scr_.report({.what = happened::landed, .cell = cell, .colour = s_.next_balls[k]});
    // Counted before the test, so the count is right while the removal waits, should the turn be
    // dropped there.
    ++s_.ball_count;
    if (was_removed(static_cast<int16>(cell), no_points) != 0) co_await removal_wait{};
    s_.next_balls[k] = static_cast<cell_value>(random_colour(rnd_));
    scr_.show_next(k, large_ball(s_.next_balls[k]));
    scr_.report({.what = happened::next_colours, .next = s_.next_balls});
    // The 81st ball: the later slots are neither placed nor redrawn, and the game end follows.
    if (s_.ball_count == cells) co_return true;
  }
  co_return false;
}

// Runs once the turn has come to its end, and says so. The game end runs outside the turn's frame,
// so nothing it does (its dialogs, a close meanwhile) can reach a turn that is still on the stack.
void game::end_turn_if_done() {
  if (!turn_.finished()) return;
  const bool full = turn_.fills_board();
  turn_.drop();
  if (full) {
    fingame();
  } else {
    turn_over();
  }
}

}  // namespace zanbo
