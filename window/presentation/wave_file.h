#pragma once
// The WAVE reader: what the player needs from a RIFF WAVE file, and its samples in the one format
// the sound server is fed.
#include <QByteArray>
#include <chrono>
#include <optional>
#include <vector>

namespace zanbo {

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

}  // namespace zanbo
