/*
 * Mixes the started sounds on demand: start() adds a voice with its own read position, and each
 * read sums the voices, advances them together and drops the finished ones. The voices only point
 * at their samples, so a caller must keep a buffer alive and unchanged until it has played out or
 * stop_all() has run.
 */
#include "window/presentation/sound_feed.h"

#include <algorithm>

namespace zanbo {

sound_feed::sound_feed(int channels) : channels_(std::max(1, channels)) {
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void sound_feed::start(const std::vector<qint16>* samples) {
  if (samples && !samples->empty()) voices_.push_back({samples, 0});
}

void sound_feed::stop_all() { voices_.clear(); }

// The longest of what still plays: the mix lasts as long as it.
std::size_t sound_feed::frames_left() const {
  std::size_t left = 0;
  // The unsigned subtraction cannot wrap, because readData() caps v.at at the buffer's size.
  for (const voice& v : voices_) left = std::max(left, v.samples->size() - v.at);
  return left;
}

qint64 sound_feed::bytesAvailable() const {
  return qint64(frames_left()) * 2 * channels_ + QIODevice::bytesAvailable();
}

qint64 sound_feed::readData(char* data, qint64 max_bytes) {
  const qint64 frame = 2 * channels_;
  const std::size_t frames = std::min(frames_left(), static_cast<std::size_t>(max_bytes / frame));
  auto* out = reinterpret_cast<unsigned char*>(data);
  for (std::size_t k = 0; k < frames; ++k) {
    int sum = 0;
    for (const voice& v : voices_)
      if (v.at + k < v.samples->size()) sum += (*v.samples)[v.at + k];
    // Loud overlaps are clipped rather than wrapped: 30000 + 10000 gives 32767. The unsigned form
    // then splits into low and high byte.
    const auto s = static_cast<quint16>(static_cast<qint16>(std::clamp(sum, -32768, 32767)));
    for (int c = 0; c < channels_; ++c) {
      *out++ = static_cast<unsigned char>(s & 0xFF);
      *out++ = static_cast<unsigned char>(s >> 8);
    }
  }
  for (voice& v : voices_) v.at = std::min(v.samples->size(), v.at + frames);
  std::erase_if(voices_, [](const voice& v) { return v.at == v.samples->size(); });
  return qint64(frames) * frame;
}

}  // namespace zanbo
