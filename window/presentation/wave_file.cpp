/*
 * Reads RIFF/WAVE bytes and turns them into mono 16-bit samples at a requested rate. parse_wave()
 * walks the chunks and checks that the sample data lies inside the buffer, and both decode_wave()
 * and callers of wave_duration() build on its result. Malformed or unsupported input gives an
 * empty result instead of an error.
 */
#include "window/presentation/wave_file.h"

#include <algorithm>
#include <cmath>

namespace zanbo {
namespace {

// The caller must ensure that four bytes exist at `at`. Going through quint8 keeps bytes above
// 0x7F from being sign-extended into the higher ones.
quint32 le32(const QByteArray& b, qsizetype at) {
  return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
         quint32(quint8(b[at + 3])) << 24;
}
quint16 le16(const QByteArray& b, qsizetype at) {
  return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

}  // namespace

std::optional<wave_info> parse_wave(const QByteArray& b) {
  if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return std::nullopt;
  wave_info info;
  bool have_fmt = false;
  qsizetype at = 12;
  while (at + 8 <= b.size()) {
    const QByteArray id = b.mid(at, 4);
    const qsizetype size = le32(b, at + 4);
    const qsizetype body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return std::nullopt;
      info.format_tag = le16(b, body);
      info.channels = le16(b, body + 2);
      info.sample_rate = int(le32(b, body + 4));
      info.bits_per_sample = le16(b, body + 14);
      have_fmt = true;
    } else if (id == "data") {
      // The format must come before the data. Subtracting from the buffer size is fine here, since
      // the loop condition guarantees body <= b.size().
      if (!have_fmt || size > b.size() - body) return std::nullopt;
      info.data_offset = body;
      info.data_bytes = size;
      return info;
    }
    // A body at 20 with 5 bytes is followed by a pad byte, so the next chunk starts at 26.
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  return std::nullopt;
}

std::chrono::microseconds wave_duration(const wave_info& info) {
  const qint64 bytes_per_second =
      qint64(info.sample_rate) * info.channels * ((info.bits_per_sample + 7) / 8);
  if (bytes_per_second <= 0) return std::chrono::microseconds{0};
  // Multiplying first keeps the fraction: 24000 bytes at 96000 per second give 250000
  // microseconds.
  return std::chrono::microseconds{qint64(info.data_bytes) * 1'000'000 / bytes_per_second};
}

std::vector<qint16> decode_wave(const QByteArray& bytes, int rate) {
  const auto info = parse_wave(bytes);
  if (!info || info->format_tag != 1 || info->channels < 1 || info->sample_rate <= 0 || rate <= 0 ||
      (info->bits_per_sample != 8 && info->bits_per_sample != 16))
    return {};
  const int width = info->bits_per_sample / 8;
  // An incomplete last frame is dropped: 7 bytes of 16-bit stereo hold one frame. No frame at all
  // must return early, or `last` below would wrap.
  const qsizetype frames = info->data_bytes / (width * info->channels);
  if (frames == 0) return {};
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.constData()) + info->data_offset;

  // In -1..1, the channels averaged; the same scale the sounds were written with.
  std::vector<double> in(static_cast<std::size_t>(frames));
  for (qsizetype i = 0; i < frames; ++i) {
    double sum = 0;
    for (int c = 0; c < info->channels; ++c) {
      const unsigned char* p = d + (i * info->channels + c) * width;
      // 8-bit samples are unsigned around 128, 16-bit ones signed. The lowest value of either
      // lands just under -1, which the clamp below catches.
      sum += width == 1 ? (p[0] - 128) / 127.0 : qint16(quint16(p[0] | p[1] << 8)) / 32767.0;
    }
    in[std::size_t(i)] = sum / info->channels;
  }

  // Linear interpolation between the two neighbouring input samples of each output instant.
  const double step = double(info->sample_rate) / rate;
  const auto count = static_cast<std::size_t>(std::llround(double(frames) * rate / info->sample_rate));
  std::vector<qint16> out(count);
  const std::size_t last = in.size() - 1;
  for (std::size_t j = 0; j < count; ++j) {
    const double at = double(j) * step;
    const auto i = std::min(static_cast<std::size_t>(at), last);
    // Past the last sample b equals a, so the end is held: 100 frames at 24000 Hz become 200 at
    // 48000, and output 199 falls at 99.5, beyond input 99.
    const double a = in[i], b = in[std::min(i + 1, last)];
    const double v = std::clamp(a + (b - a) * (at - double(i)), -1.0, 1.0);
    out[j] = static_cast<qint16>(std::lround(v * 32767));
  }
  return out;
}

}  // namespace zanbo
