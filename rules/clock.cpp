/*
 * Moves the animation on by one tick at a time and tells how many ticks may be slept through. A
 * removal takes three ticks, medium balls, small balls, then empty tiles, and the last one resumes
 * the waiting turn. The selected ball changes size on every third enabled tick.
 */
#include "game.h"

namespace zanbo {

void game::show_removal_frame(int sprite) {
  const int top = s_.cell_list_top;
  for (int k = 1; k <= top; ++k) scr_.show_cell(s_.cell_list[k], sprite);
}

void game::Timer1_Timer(bool window_enabled) {
  bool removal_over = false;
  if (s_.removing != 0) {
    switch (s_.vanish_phase) {
      case 0:
        if (s_.sound_on != 0) scr_.play(sound::s2, play_mode::interrupting);
        show_removal_frame(medium_ball(s_.removed_color));
        s_.vanish_phase = 1;
        break;
      case 1:
        show_removal_frame(small_ball(s_.removed_color));
        s_.vanish_phase = 2;
        break;
      default:
        show_removal_frame(empty_tile);
        // Cleared before the turn resumes, because the resumed turn may start another removal and
        // set it again.
        s_.removing = flag_false;
        s_.vanish_phase = 0;
        removal_over = true;
        // The span looks into cell_list itself, so the report must come before the turn can refill
        // the list.
        scr_.report({.what = what_happened::kind::vanished,
                     .cells = std::span<const int16>(s_.cell_list).subspan(1, s_.cell_list_top)});
        break;
    }
  }
  blink_step(window_enabled);
  // The turn that waited for this removal goes on once the tick itself is done.
  if (removal_over && turn_.pending()) {
    turn_.resume();
    // Does nothing when the turn has stopped at a further removal.
    end_turn_if_done();
  }
}

void game::blink_step(bool window_enabled) {
  if (!window_enabled) {
    s_.blink_ticks = 0;
    return;
  }
  if (s_.blink_ticks != 2) {
    ++s_.blink_ticks;
    return;
  }
  if (s_.selected >= 0) {
    const int c = s_.board[s_.selected];
    if (s_.blink_phase != 0) {
      if (s_.sound_on != 0) scr_.play(sound::s1, play_mode::no_stop);
      scr_.show_cell(s_.selected, large_ball(c));
    } else {
      scr_.show_cell(s_.selected, medium_ball(c));
    }
    s_.blink_phase = s_.blink_phase != 0 ? flag_false : flag_true;
  }
  s_.blink_ticks = 0;
}

std::optional<int> game::ticks_to_change(bool window_enabled) const {
  // Removal frames ignore the window's state, so this test comes first.
  if (s_.removing != 0) return 1;
  // A disabled window holds the blink; without a selection a tick only counts.
  if (!window_enabled || s_.selected < 0) return std::nullopt;
  // With a count of 0, two ticks only count and the third blinks, giving 3; with 2 the next tick
  // blinks, giving 1.
  return 3 - s_.blink_ticks;
}

void game::skip_ticks(std::int64_t n, bool window_enabled) {
  if (n <= 0) return;
  // Every disabled tick sets the count to 0; enabled ones count 0, 1, 2, 0, ...
  s_.blink_ticks = window_enabled ? static_cast<int16>((s_.blink_ticks + n) % 3) : int16{0};
}

}  // namespace zanbo
