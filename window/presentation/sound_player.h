#pragma once
// The four sound effects played asynchronously, either interrupting a sound of ours or not at all
// while one of ours still plays.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "rules/screen.h"
#include "window/presentation/sound_backend.h"

namespace zanbo {

class sound_player {
 public:
  using clock = std::function<std::chrono::microseconds()>;

  sound_player();  // the sound server and the steady clock
  sound_player(std::unique_ptr<sound_backend> backend, clock now);
  ~sound_player();

  void play(sound s, play_mode mode);
  // Follows the game's sound setting. Turning it off stops no sound: what plays is heard to its end,
  // and after that the sound server holds nothing of ours.
  void enable(bool on);
  // The player has pressed the board: a sound may follow, the first one 300 ms later at the soonest
  // (a selected ball's blink). The sound server is reached now, and not before.
  void prepare();
  // A sound of ours is still within its duration, by our own record of when it started.
  bool playing() const;
  static void beep();

 private:
  std::unique_ptr<sound_backend> backend_;
  clock now_;
  std::optional<std::chrono::microseconds> playing_until_;
};

}  // namespace zanbo
