#include "window/presentation/sound_player.h"

#include <QApplication>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>
#include <array>
#include <vector>

namespace zanbo {
namespace {

quint32 le32(const QByteArray& b, qsizetype at) {
  return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
         quint32(quint8(b[at + 3])) << 24;
}
quint16 le16(const QByteArray& b, qsizetype at) {
  return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

QByteArray read_resource(const QString& path) {
  if (path.isEmpty()) return {};
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString existing(const QString& path) { return QFile::exists(path) ? path : QString(); }

constexpr std::array all_sounds{sound::s1, sound::s2, sound::s3, sound::s4};

// A few instances per sound: re-triggering one QSoundEffect replays stale data, so each request gets its own.
// They are made on first use: a dozen loaded effects at start-up cost memory and time before the first frame,
// and a game played silent never needs them. A fresh instance plays as soon as its sample has loaded.
class qt_backend final : public sound_backend {
 public:
  qt_backend() {
    for (sound s : all_sounds) {
      auto& slot = slots_[index(s)];
      slot.duration = sound_duration(s);
      slot.source = sound_playback_resource(sound_name(s));
    }
  }

  void start(sound s) override {
    auto& slot = slots_[index(s)];
    if (slot.source.isEmpty()) return;
    if (slot.pool.size() < pool_size) {
      auto effect = std::make_unique<QSoundEffect>();
      effect->setSource(QUrl(QStringLiteral("qrc") + slot.source));
      slot.pool.push_back(std::move(effect));
      slot.next = slot.pool.size() - 1;
    } else {
      slot.next = (slot.next + 1) % slot.pool.size();
    }
    slot.pool[slot.next]->play();
  }

  void stop_all() override {
    for (auto& slot : slots_)
      for (auto& effect : slot.pool) effect->stop();
  }

  std::chrono::microseconds duration(sound s) const override { return slots_[index(s)].duration; }

 private:
  static constexpr std::size_t pool_size = 3;
  struct slot_t {
    QString source;  // empty when the program carries no such sound
    std::vector<std::unique_ptr<QSoundEffect>> pool;
    std::size_t next = 0;
    std::chrono::microseconds duration{0};
  };
  static std::size_t index(sound s) { return static_cast<std::size_t>(s) - 1; }
  std::array<slot_t, 4> slots_;
};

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

QString sound_name(sound s) { return QStringLiteral("s%1").arg(static_cast<int>(s)); }

QString sound_resource(const QString& name) {
  if (name.isEmpty()) return {};
  return existing(QStringLiteral(":/sounds/%1.wav").arg(name.toLower()));
}

QString sound_playback_resource(const QString& name) {
  if (name.isEmpty()) return {};
  return existing(QStringLiteral(":/sounds/play/%1.wav").arg(name.toLower()));
}

std::chrono::microseconds sound_duration(sound s) {
  const auto info = parse_wave(read_resource(sound_resource(sound_name(s))));
  return info ? wave_duration(*info) : std::chrono::microseconds{0};
}

std::unique_ptr<sound_backend> make_qt_sound_backend() { return std::make_unique<qt_backend>(); }

sound_player::sound_player()
    : sound_player(make_qt_sound_backend(), [] {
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
