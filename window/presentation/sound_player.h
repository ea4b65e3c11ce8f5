#pragma once
// The four sound effects: found by name in the program's resources and played asynchronously,
// either interrupting a sound of ours or not at all while one of ours still plays.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// The samples of a plain PCM WAVE (8-bit unsigned or 16-bit signed, any channel count) as 16-bit
// signed mono at `rate`, resampled linearly; the length in time stays that of the file. Empty when the
// file is no such WAVE.
std::vector<qint16> decode_wave(const QByteArray& bytes, int rate);

QString sound_name(sound s);  // "s1" .. "s4"
QByteArray read_resource(const QString& path);  // empty when there is no such resource
// Resource path of a sound asked for by name, case ignored ("s2", "S2"); empty when there is none.
QString sound_resource(const QString& name);
// Duration of the stored asset, zero when it is missing or unreadable.
std::chrono::microseconds sound_duration(sound s);

// The stream the sound server is fed from: 16-bit signed samples of what we started, mixed, with
// `channels` copies of each sample. It hands out nothing once every started sound has been read.
class sound_feed final : public QIODevice {
 public:
  explicit sound_feed(int channels = 1);
  void start(const std::vector<qint16>* samples);  // plays on beside whatever still plays
  void stop_all();
  qint64 bytesAvailable() const override;
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 max_bytes) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  struct voice {
    const std::vector<qint16>* samples;
    std::size_t at;
  };
  int channels_;
  std::vector<voice> voices_;
};

// Where the samples go; the real one feeds the sound server (pulse_output.h), the tests a recorder.
class sound_backend {
 public:
  virtual ~sound_backend() = default;
  virtual void start(sound s) = 0;   // returns at once, the sound plays on
  virtual void stop_all() = 0;       // silences every sound of ours
  virtual std::chrono::microseconds duration(sound s) const = 0;
};

class sound_player {
 public:
  using clock = std::function<std::chrono::microseconds()>;

  sound_player();  // the sound server and the steady clock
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
