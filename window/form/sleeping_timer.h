#pragma once
// Timer1, the window's 100 ms clock, as a platform timer that sleeps: it fires only for the ticks
// that can change something, on the grid that started with the window, and the ticks in between are
// counted, not run. The window wakes it after every press and command; a dialog opening or closing
// over the window wakes it by itself.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include "rules/sleeping_clock.h"

class QWidget;

namespace zanbo {

class sleeping_timer final : public QObject {
  Q_OBJECT

 public:
  using time_source = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds interval{100};

  // `window` is the one the game's dialogs block; `enabled` says whether one does now.
  sleeping_timer(game& g, QWidget* window, std::function<bool()> enabled,
                 time_source now = &std::chrono::steady_clock::now);

  void start();  // the grid starts now
  void stop();   // no tick any more: the window is closing, or a test ticks by hand
  void wake();   // something may have changed since the last tick

  bool isActive() const { return running_; }
  bool asleep() const { return running_ && !timer_.isActive(); }  // no tick until woken
  bool in_tick() const { return in_tick_; }
  // How long the timer waits for its next tick, when it is to fire at all.
  std::optional<std::chrono::milliseconds> waits_for() const;

 signals:
  void timeout();  // a tick: the window runs Timer1_Timer

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fire();
  void schedule();
  sleeping_clock::tick_index ticks_passed() const;

  sleeping_clock clock_;
  std::function<bool()> enabled_;
  time_source now_;
  QWidget* window_;
  QTimer timer_;
  std::chrono::steady_clock::time_point start_{};
  bool running_ = false;
  bool in_tick_ = false;
};

}  // namespace zanbo
