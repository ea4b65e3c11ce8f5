/*
 * Each tick first moves a running removal on by one frame, from medium ball to small ball to empty
 * tile, then counts toward the next blink of the selected ball. The counters live in the clock,
 * while `removing`, `selected` and `blink_phase` are shared through the game.
 */
#include "animation_clock.h"

namespace zanbo {

namespace {

// The list is filled from index 1, so entry 0 is skipped and a top of 0 draws nothing.
void show_removal_frame(game& g, int sprite) {
  const int top = g.cell_list_top;
  for (int k = 1; k <= top; ++k) g.scr().show_cell(g.cell_list[k], sprite);
}

}  // namespace

void animation_clock::Timer1_Timer(game& g, bool window_enabled) {
  screen& s = g.scr();
  if (g.removing != 0) {
    switch (vanish_phase) {
      case 0:
        if (g.sound_on != 0) s.play(sound::s2, play_mode::interrupting);
        show_removal_frame(g, medium_ball(g.removed_color));
        vanish_phase = 1;
        break;
      case 1:
        show_removal_frame(g, small_ball(g.removed_color));
        vanish_phase = 2;
        break;
      default:
        show_removal_frame(g, empty_tile);
        g.removing = flag_false;
        vanish_phase = 0;
        break;
    }
  }
  // Only the blink pauses under a dialog; a removal above still runs to its end.
  if (!window_enabled) {
    blink_ticks = 0;
    return;
  }
  // Two calls raise the count to 1 and 2 and the third takes the step, so one blink step comes
  // every 300 ms.
  if (blink_ticks != 2) {
    ++blink_ticks;
    return;
  }
  if (g.selected >= 0) {
    const int c = g.board[g.selected];
    if (g.blink_phase != 0) {
      if (g.sound_on != 0) s.play(sound::s1, play_mode::no_stop);
      s.show_cell(g.selected, large_ball(c));
    } else {
      s.show_cell(g.selected, medium_ball(c));
    }
    g.blink_phase = g.blink_phase != 0 ? flag_false : flag_true;
  }
  blink_ticks = 0;
}

}  // namespace zanbo
