/*
 * Keeps a fixed grid of ticks counted from start_ and sets a single-shot timer for the next tick
 * that the clock reports as due. Starting, waking and firing each end in schedule(), which
 * replaces an earlier wait or lets the timer sleep.
 */
#include "window/form/sleeping_timer.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace zanbo {

sleeping_timer::sleeping_timer(game& g, QWidget* window, std::function<bool()> enabled, time_source now)
    : clock_(g), enabled_(std::move(enabled)), now_(std::move(now)), window_(window) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &sleeping_timer::fire);
  // The blink holds while a dialog blocks the window: the ticks before and after count apart.
  window_->installEventFilter(this);
}

void sleeping_timer::start() {
  start_ = now_();
  running_ = true;
  clock_.start(enabled_());
  schedule();
}

void sleeping_timer::stop() {
  running_ = false;
  timer_.stop();
}

void sleeping_timer::wake() {
  // A tick plans its successor from the state it leaves.
  if (!running_ || in_tick_) return;
  clock_.wake(ticks_passed(), enabled_());
  schedule();
}

std::optional<std::chrono::milliseconds> sleeping_timer::waits_for() const {
  if (!timer_.isActive()) return std::nullopt;
  return std::chrono::milliseconds(timer_.interval());
}

bool sleeping_timer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked))
    wake();
  return false;
}

void sleeping_timer::fire() {
  if (!running_) return;
  // A handler of timeout() may wake or stop the timer. A wake is ignored while this flag is set,
  // and after a stop schedule() plans nothing.
  in_tick_ = true;
  clock_.fire(ticks_passed(), enabled_(), [this] { emit timeout(); });
  in_tick_ = false;
  schedule();
}

void sleeping_timer::schedule() {
  if (!running_) return;
  const std::optional<sleeping_clock::tick_index> due = clock_.due();
  if (!due) {
    timer_.stop();
    return;
  }
  // Rounding up keeps the wait from ending before its tick: at 512.4 ms with tick 7 due, 187.6 ms
  // becomes 188. A wait of 187 ms would end at 699.4 ms, where ticks_passed() still gives 6.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(start_ + *due * interval - now_());
  timer_.start(std::max(left, std::chrono::milliseconds(0)));
}

sleeping_clock::tick_index sleeping_timer::ticks_passed() const { return (now_() - start_) / interval; }

}  // namespace zanbo
