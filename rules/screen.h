#pragma once
// What the rules ask of whoever shows them. The rules never draw, sleep or read a clock.
#include <string>

#include "report.h"
#include "types.h"

namespace zanbo {

enum class sound { s1 = 1, s2, s3, s4 };
enum class play_mode { interrupting, no_stop };

class screen {
 public:
  virtual ~screen() = default;
  virtual void show_cell(int cell, int sprite) = 0;   // field(cell)
  virtual void show_next(int slot, int sprite) = 0;   // next_color(slot)
  virtual void set_score_text(const std::string& text) = 0;  // score_label(0)
  virtual void set_record_text(const std::string& text) = 0; // score_label(1)
  virtual void enable_finish(bool on) = 0;            // game_menu(1)
  virtual void enable_undo(bool on) = 0;              // game_menu(2)
  virtual void mark_sound(bool on) = 0;               // param_menu(0)'s check mark
  // param_menu(1)'s check mark; label1 and next_color(0..2) are visible exactly when it is set.
  virtual void show_previews(bool on) = 0;
  virtual void play(sound s, play_mode m) = 0;
  virtual void beep() = 0;
  // What has just happened, as it happens.
  virtual void report(const what_happened& what) = 0;
  // The game has just ended with `score`; the game end (place search, dialogs, record) takes over
  // once the rules have returned.
  virtual void game_ended(int16 score) = 0;
};

}  // namespace zanbo
