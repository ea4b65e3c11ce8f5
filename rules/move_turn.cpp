#include "game.h"

namespace zanbo {

void game::field_MouseDown(int16 Index) {
  if (game_over != 0) return;
  // While a removal is being animated the board takes no presses: the animation still reads
  // cell_list, and the waiting turn must finish on the board it started with.
  if (removing != 0) return;
  if (board[Index] != 0) {
    if (selected >= 0 && selected != Index) scr_.show_cell(selected, large_ball(board[selected]));
    if (selected != Index) {
      selected = Index;
      blink_phase = flag_false;
    }
    return;
  }
  if (selected == -1) return;
  if (found_path(selected, Index) == 0) {
    if (sound_on != 0) {
      scr_.play(sound::s4, play_mode::interrupting);
    } else {
      scr_.beep();
    }
    return;
  }
  take_snapshot();
  undo_enabled = true;
  scr_.enable_undo(true);
  const cell_value c = board[selected];
  scr_.show_cell(Index, large_ball(c));
  board[Index] = c;
  scr_.show_cell(selected, empty_tile);
  board[selected] = 0;
  selected = -1;
  blink_phase = flag_false;
  if (was_removed(Index, flag_true) != 0) return;
  if (sound_on != 0) scr_.play(sound::s3, play_mode::interrupting);
  place_new_balls();
}

void game::place_new_balls() {
  const std::uint32_t serial = game_serial;
  for (int k = 0; k < 3; ++k) {
    const int cell = free_cell_probe(board, random_cell(rnd_));
    board[cell] = next_balls[k];
    scr_.show_cell(cell, large_ball(next_balls[k]));
    // Counted before the test, so a game end during its removal wait still finds the count right.
    ++ball_count;
    was_removed(static_cast<int16>(cell), flag_false);
    if (game_serial != serial) return;  // a new game or a game end ran during the removal wait
    next_balls[k] = static_cast<cell_value>(random_colour(rnd_));
    scr_.show_next(k, large_ball(next_balls[k]));
    if (ball_count == cells) {
      fingame();
      return;
    }
  }
}

}  // namespace zanbo
