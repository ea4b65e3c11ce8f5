#pragma once
// The 100 ms clock of a window that sleeps through the ticks that change nothing, yet keeps every
// frame and sound where a clock that never slept would have them. Time is the window's grid: tick k
// falls k intervals after the clock started (the first tick is k = 1), and `now` is the number of
// ticks that have fallen so far. The window's timer fires at `due()`, and wakes the clock whenever
// something may have changed in between: a press, a command, a dialog opening or closing.
#include <cstdint>
#include <optional>

#include "game.h"

namespace zanbo {

class sleeping_clock {
 public:
  using tick_index = std::int64_t;

  explicit sleeping_clock(game& g) : g_(g) {}

  // The grid starts here, at tick 0.
  void start(bool window_enabled);
  // Something may have changed after tick `now`: the ticks slept through are counted with the
  // enabled state they fell in, and the next tick that matters is planned from the state as it is.
  void wake(tick_index now, bool window_enabled);
  // The timer fired at `now`, at or after the due tick: the ticks slept through before that one are
  // counted, then `tick` runs it (Timer1_Timer). A late fire is the due tick alone, as a periodic
  // timer's is, and the grid goes on from `now`.
  template <class run_tick>
  void fire(tick_index now, bool window_enabled, run_tick&& tick) {
    const tick_index due = due_.value_or(now);
    count_slept(due - 1);
    last_ = due > now ? due : now;
    tick();
    plan(window_enabled);
  }

  // The tick the timer is to fire at; none while the clock sleeps until it is woken.
  std::optional<tick_index> due() const { return due_; }

 private:
  void count_slept(tick_index until);
  void plan(bool window_enabled);

  game& g_;
  tick_index last_ = 0;          // the last tick counted, slept through or run
  bool enabled_ = true;          // the window's state since last_
  std::optional<tick_index> due_;
};

}  // namespace zanbo
