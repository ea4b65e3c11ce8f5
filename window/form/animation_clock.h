#pragma once
// The 100 ms tick: the three frames of a removal and the blink of the selected ball.
// Plain code, so its counters and frames are tested without a timer.
#include "rules/game.h"

namespace zanbo {

struct animation_clock {
  int16 vanish_phase = 0;  // the next removal frame to show, 0..2
  int16 blink_ticks = 0;   // ticks since the last blink step, 0..2

  // window_enabled is false while a modal dialog or message box of the program is open.
  void Timer1_Timer(game& g, bool window_enabled);
};

}  // namespace zanbo
