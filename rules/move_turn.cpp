#include "game.h"

namespace zanbo {

void game::field_MouseDown(int16 Index) {
  if (s_.game_over != 0) return;
  // While a removal is being animated the board takes no presses: the animation still reads
  // cell_list, and the waiting turn must finish on the board it started with.
  if (s_.removing != 0) return;
  if (s_.board[Index] != 0) {
    if (s_.selected >= 0 && s_.selected != Index) scr_.show_cell(s_.selected, large_ball(s_.board[s_.selected]));
    if (s_.selected != Index) {
      s_.selected = Index;
      s_.blink_phase = flag_false;
    }
    return;
  }
  if (s_.selected == -1) return;
  if (found_path(s_.selected, Index) == 0) {
    if (s_.sound_on != 0) {
      scr_.play(sound::s4, play_mode::interrupting);
    } else {
      scr_.beep();
    }
    return;
  }
  take_snapshot();
  s_.undo_enabled = true;
  scr_.enable_undo(true);
  const cell_value c = s_.board[s_.selected];
  scr_.show_cell(Index, large_ball(c));
  s_.board[Index] = c;
  scr_.show_cell(s_.selected, empty_tile);
  s_.board[s_.selected] = 0;
  s_.selected = -1;
  s_.blink_phase = flag_false;
  if (was_removed(Index, flag_true) != 0) return;
  if (s_.sound_on != 0) scr_.play(sound::s3, play_mode::interrupting);
  place_new_balls();
}

void game::place_new_balls() {
  const std::uint32_t serial = game_serial_;
  for (int k = 0; k < 3; ++k) {
    const int cell = free_cell_probe(s_.board, random_cell(rnd_));
    s_.board[cell] = s_.next_balls[k];
    scr_.show_cell(cell, large_ball(s_.next_balls[k]));
    // Counted before the test, so a game end during its removal wait still finds the count right.
    ++s_.ball_count;
    was_removed(static_cast<int16>(cell), flag_false);
    if (game_serial_ != serial) return;  // a new game or a game end ran during the removal wait
    s_.next_balls[k] = static_cast<cell_value>(random_colour(rnd_));
    scr_.show_next(k, large_ball(s_.next_balls[k]));
    if (s_.ball_count == cells) {
      fingame();
      return;
    }
  }
}

}  // namespace zanbo
