#pragma once
// A screen that shows nothing, for play without a window (self-play, soaks, benchmarks).
// Its removal wait ticks the game's clock until the removal is over, as the window's timer would;
// override what you want to watch.
#include "game.h"

namespace zanbo {

class headless_screen : public screen {
 public:
  game* g = nullptr;  // the game whose removal wait this screen ends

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
  void wait_while_removing() override {
    if (g == nullptr) return;
    while (g->removing() != 0) g->Timer1_Timer(true);
  }
  void fingame() override {}
};

}  // namespace zanbo
