#pragma once
// The four sound effects: found by name in the program's resources and played asynchronously,
// either interrupting a sound of ours or not at all while one of ours still plays.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "rules/screen.h"

namespace zanbo {

// What the player needs from a RIFF WAVE file.
struct wave_info {
  int format_tag = 0;
  int channels = 0;
  int sample_rate = 0;
  int bits_per_sample = 0;
  qsizetype data_offset = 0;  // first byte of the samples
  qsizetype data_bytes = 0;   // size of the data chunk as stored
};

std::optional<wave_info> parse_wave(const QByteArray& bytes);
std::chrono::microseconds wave_duration(const wave_info& info);

QString sound_name(sound s);  // "s1" .. "s4"
// Resource path of a sound asked for by name, case ignored ("s2", "S2"); empty when there is none.
QString sound_resource(const QString& name);
// The copy handed to QSoundEffect: same samples with silence after them (the asset keeps its format).
QString sound_playback_resource(const QString& name);
// Duration of the stored asset, zero when it is missing or unreadable.
std::chrono::microseconds sound_duration(sound s);

// Where the samples go; the real one uses QSoundEffect, the tests a recorder.
class sound_backend {
 public:
  virtual ~sound_backend() = default;
  virtual void start(sound s) = 0;   // returns at once, the sound plays on
  virtual void stop_all() = 0;       // silences every sound of ours
  virtual std::chrono::microseconds duration(sound s) const = 0;
};

std::unique_ptr<sound_backend> make_qt_sound_backend();

class sound_player {
 public:
  using clock = std::function<std::chrono::microseconds()>;

  sound_player();  // QSoundEffect and the steady clock
  sound_player(std::unique_ptr<sound_backend> backend, clock now);
  ~sound_player();

  void play(sound s, play_mode mode);
  // A sound of ours is still within its duration, by our own record of when it started.
  bool playing() const;
  static void beep();

 private:
  std::unique_ptr<sound_backend> backend_;
  clock now_;
  std::optional<std::chrono::microseconds> playing_until_;
};

}  // namespace zanbo
