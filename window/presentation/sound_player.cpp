#include "window/presentation/sound_player.h"

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cmath>

#include "window/presentation/pulse_output.h"

namespace zanbo {
namespace {

quint32 le32(const QByteArray& b, qsizetype at) {
  return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
         quint32(quint8(b[at + 3])) << 24;
}
quint16 le16(const QByteArray& b, qsizetype at) {
  return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

QString existing(const QString& path) { return QFile::exists(path) ? path : QString(); }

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
      if (!have_fmt || size > b.size() - body) return std::nullopt;
      info.data_offset = body;
      info.data_bytes = size;
      return info;
    }
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  return std::nullopt;
}

std::chrono::microseconds wave_duration(const wave_info& info) {
  const qint64 bytes_per_second =
      qint64(info.sample_rate) * info.channels * ((info.bits_per_sample + 7) / 8);
  if (bytes_per_second <= 0) return std::chrono::microseconds{0};
  return std::chrono::microseconds{qint64(info.data_bytes) * 1'000'000 / bytes_per_second};
}

std::vector<qint16> decode_wave(const QByteArray& bytes, int rate) {
  const auto info = parse_wave(bytes);
  if (!info || info->format_tag != 1 || info->channels < 1 || info->sample_rate <= 0 || rate <= 0 ||
      (info->bits_per_sample != 8 && info->bits_per_sample != 16))
    return {};
  const int width = info->bits_per_sample / 8;
  const qsizetype frames = info->data_bytes / (width * info->channels);
  if (frames == 0) return {};
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.constData()) + info->data_offset;

  // In -1..1, the channels averaged; the same scale the sounds were written with.
  std::vector<double> in(static_cast<std::size_t>(frames));
  for (qsizetype i = 0; i < frames; ++i) {
    double sum = 0;
    for (int c = 0; c < info->channels; ++c) {
      const unsigned char* p = d + (i * info->channels + c) * width;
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
    const double a = in[i], b = in[std::min(i + 1, last)];
    const double v = std::clamp(a + (b - a) * (at - double(i)), -1.0, 1.0);
    out[j] = static_cast<qint16>(std::lround(v * 32767));
  }
  return out;
}

QByteArray read_resource(const QString& path) {
  if (path.isEmpty()) return {};
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString sound_name(sound s) { return QStringLiteral("s%1").arg(static_cast<int>(s)); }

QString sound_resource(const QString& name) {
  if (name.isEmpty()) return {};
  return existing(QStringLiteral(":/sounds/%1.wav").arg(name.toLower()));
}

std::chrono::microseconds sound_duration(sound s) {
  const auto info = parse_wave(read_resource(sound_resource(sound_name(s))));
  return info ? wave_duration(*info) : std::chrono::microseconds{0};
}

sound_feed::sound_feed(int channels) : channels_(std::max(1, channels)) {
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void sound_feed::start(const std::vector<qint16>* samples) {
  if (samples && !samples->empty()) voices_.push_back({samples, 0});
}

void sound_feed::stop_all() { voices_.clear(); }

qint64 sound_feed::bytesAvailable() const {
  std::size_t left = 0;
  for (const voice& v : voices_) left = std::max(left, v.samples->size() - v.at);
  return qint64(left) * 2 * channels_ + QIODevice::bytesAvailable();
}

qint64 sound_feed::readData(char* data, qint64 max_bytes) {
  const qint64 frame = 2 * channels_;
  std::size_t left = 0;
  for (const voice& v : voices_) left = std::max(left, v.samples->size() - v.at);
  const std::size_t frames = std::min(left, static_cast<std::size_t>(max_bytes / frame));
  auto* out = reinterpret_cast<unsigned char*>(data);
  for (std::size_t k = 0; k < frames; ++k) {
    int sum = 0;
    for (const voice& v : voices_)
      if (v.at + k < v.samples->size()) sum += (*v.samples)[v.at + k];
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

sound_player::sound_player()
    : sound_player(make_pulse_sound_backend(), [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
      }) {}

sound_player::sound_player(std::unique_ptr<sound_backend> backend, clock now)
    : backend_(std::move(backend)), now_(std::move(now)) {}

sound_player::~sound_player() = default;

bool sound_player::playing() const { return playing_until_ && now_() < *playing_until_; }

void sound_player::play(sound s, play_mode mode) {
  if (mode == play_mode::no_stop && playing()) return;
  if (mode == play_mode::interrupting) backend_->stop_all();
  backend_->start(s);
  playing_until_ = now_() + backend_->duration(s);
}

void sound_player::beep() { QApplication::beep(); }

}  // namespace zanbo
