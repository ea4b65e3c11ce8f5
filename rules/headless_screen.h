#pragma once
// A screen that shows nothing, for play without a window (self-play, soaks, benchmarks);
// override what you want to watch.
#include "game.h"

namespace zanbo {

class headless_screen : public screen {
 public:
  void show_cell(int, int) override {}
  void show_next(int, int) override {}
  void set_score_text(const std::string&) override {}
  void set_record_text(const std::string&) override {}
  void enable_finish(bool) override {}
  void enable_undo(bool) override {}
  void mark_sound(bool) override {}
  void show_previews(bool) override {}
  void play(sound, play_mode) override {}
  void beep() override {}
  void report(const what_happened&) override {}
  void game_ended(int16) override {}
};

// Ticks the clock until no removal is left to play (the turn that waited for one goes on in the last
// frame's tick, and may start another), as the window's timer does every 100 ms. The ticks it took.
inline int play_out_removals(game& g, bool window_enabled = true) {
  int ticks = 0;
  while (g.removing() != 0) {
    g.Timer1_Timer(window_enabled);
    ++ticks;
  }
  return ticks;
}

}  // namespace zanbo
