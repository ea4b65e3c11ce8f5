/*
 * Decides whether a requested sound starts, passes it to the backend and records when the latest
 * one ends, which is all that playing() goes by.
 */
#include "window/presentation/sound_player.h"

#include <QApplication>

#include "window/presentation/pulse_output.h"

namespace zanbo {

sound_player::sound_player()
    : sound_player(make_pulse_sound_backend(), [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
      }) {}

sound_player::sound_player(std::unique_ptr<sound_backend> backend, clock now)
    : backend_(std::move(backend)), now_(std::move(now)) {}

sound_player::~sound_player() = default;

// Unset until the first sound starts; a sound ending exactly now counts as over.
bool sound_player::playing() const { return playing_until_ && now_() < *playing_until_; }

void sound_player::play(sound s, play_mode mode) {
  if (mode == play_mode::no_stop && playing()) return;
  if (mode == play_mode::interrupting) backend_->stop_all();
  backend_->start(s);
  // A zero duration leaves playing() false at once, so such a sound holds back no later no_stop
  // request.
  playing_until_ = now_() + backend_->duration(s);
}

void sound_player::enable(bool on) { backend_->enable(on); }

void sound_player::prepare() { backend_->prepare(); }

void sound_player::beep() { QApplication::beep(); }

}  // namespace zanbo
