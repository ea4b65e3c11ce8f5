#include "sleeping_clock.h"

namespace zanbo {

void sleeping_clock::start(bool window_enabled) {
  last_ = 0;
  plan(window_enabled);
}

void sleeping_clock::wake(tick_index now, bool window_enabled) {
  // A tick already due stays the timer's to run: only the ones before it were slept through.
  count_slept(due_ && *due_ <= now ? *due_ - 1 : now);
  plan(window_enabled);
}

void sleeping_clock::count_slept(tick_index until) {
  if (until <= last_) return;
  g_.skip_ticks(until - last_, enabled_);
  last_ = until;
}

void sleeping_clock::plan(bool window_enabled) {
  enabled_ = window_enabled;
  const std::optional<int> n = g_.ticks_to_change(window_enabled);
  due_ = n ? std::optional<tick_index>(last_ + *n) : std::nullopt;
}

}  // namespace zanbo
