#pragma once
// Where the player's samples go; the real one feeds the sound server (pulse_output.h), the tests a
// recorder.
#include <chrono>

#include "rules/screen.h"

namespace zanbo {

class sound_backend {
 public:
  virtual ~sound_backend() = default;
  virtual void start(sound s) = 0;   // returns at once, the sound plays on
  virtual void stop_all() = 0;       // silences every sound of ours
  // A sound may be asked for soon: whatever the first one needs is made ready now, so it plays at
  // once. Nothing of the sound server is held before this or the first start().
  virtual void prepare() = 0;
  // Off: a sound that is playing plays out; after it no stream and no connection are kept, so a
  // silent game holds nothing of the sound server. On (the default): the next sound may be played.
  virtual void enable(bool on) = 0;
  virtual std::chrono::microseconds duration(sound s) const = 0;
};

}  // namespace zanbo
