// The four sound effects as built into the program: exact formats and sizes, the player's padded
// copies, quiet ends, and a character that fits each moment.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <vector>

#include "window/presentation/sound_player.h"

namespace zanbo {
namespace {

struct asset {
  sound id;
  int rate;
  int bits;
  int data_bytes;
  int duration_ms;
};

const asset assets[] = {
    {sound::s1, 22050, 8, 1988, 90},
    {sound::s2, 8000, 16, 6844, 428},
    {sound::s3, 11025, 8, 2011, 182},
    {sound::s4, 8000, 16, 1642, 103},
};

QByteArray read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void le(QByteArray& out, quint32 v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

// The 44 bytes a plain PCM mono file of this kind starts with.
QByteArray expected_header(int rate, int bits, quint32 data_bytes) {
  QByteArray h("RIFF");
  le(h, 36 + data_bytes + (data_bytes & 1), 4);
  h += "WAVEfmt ";
  le(h, 16, 4);
  le(h, 1, 2);  // PCM
  le(h, 1, 2);  // mono
  le(h, quint32(rate), 4);
  le(h, quint32(rate * bits / 8), 4);
  le(h, quint32(bits / 8), 2);
  le(h, quint32(bits), 2);
  h += "data";
  le(h, data_bytes, 4);
  return h;
}

// Samples scaled to -1..1.
std::vector<double> samples(const QByteArray& file, int bits, qsizetype data_bytes) {
  std::vector<double> s;
  const auto* d = reinterpret_cast<const unsigned char*>(file.constData()) + 44;
  if (bits == 8) {
    for (qsizetype i = 0; i < data_bytes; ++i) s.push_back((d[i] - 128) / 127.0);
  } else {
    for (qsizetype i = 0; i + 1 < data_bytes; i += 2)
      s.push_back(std::int16_t(d[i] | d[i + 1] << 8) / 32767.0);
  }
  return s;
}

int zero_crossings(const std::vector<double>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(Sounds, StoredFilesAreExactPlainPcm) {
  for (const auto& a : assets) {
    const QString name = sound_name(a.id);
    const QByteArray file = read(sound_resource(name));
    const qsizetype pad = a.data_bytes & 1;
    ASSERT_EQ(file.size(), 44 + a.data_bytes + pad) << name.toStdString();
    EXPECT_EQ(file.left(44), expected_header(a.rate, a.bits, quint32(a.data_bytes))) << name.toStdString();
    if (pad) {
      EXPECT_EQ(file.back(), '\0') << name.toStdString();
    }
  }
  // The odd one: 2011 data bytes, a pad byte, so the RIFF chunk holds 2048.
  const QByteArray s3 = read(sound_resource("s3"));
  ASSERT_GE(s3.size(), 8);
  EXPECT_EQ(quint8(s3[4]) | quint8(s3[5]) << 8, 2048);
}

TEST(Sounds, NamesAreLookedUpIgnoringCase) {
  for (const char* name : {"s1", "S1", "s4", "S4"}) EXPECT_FALSE(sound_resource(name).isEmpty()) << name;
  EXPECT_EQ(sound_resource("S2"), sound_resource("s2"));
  EXPECT_TRUE(sound_resource("s5").isEmpty());
  EXPECT_TRUE(sound_resource("").isEmpty());
  EXPECT_TRUE(sound_playback_resource("x").isEmpty());
}

TEST(Sounds, DurationsComeFromTheStoredData) {
  for (const auto& a : assets) {
    const auto us = sound_duration(a.id).count();
    EXPECT_EQ((us + 500) / 1000, a.duration_ms) << sound_name(a.id).toStdString();
  }
}

TEST(Sounds, PlaybackCopiesArePaddedWithSilenceToAnEvenSize) {
  for (const auto& a : assets) {
    const QString name = sound_name(a.id);
    const QByteArray stored = read(sound_resource(name));
    const QByteArray copy = read(sound_playback_resource(name));
    const auto info = parse_wave(copy);
    ASSERT_TRUE(info) << name.toStdString();
    EXPECT_EQ(copy.left(36), expected_header(a.rate, a.bits, quint32(info->data_bytes)).left(36));
    EXPECT_EQ(info->data_bytes % 2, 0) << name.toStdString();
    EXPECT_EQ(info->data_offset + info->data_bytes, copy.size()) << name.toStdString();
    const qsizetype extra = info->data_bytes - a.data_bytes;
    EXPECT_GE(extra, qsizetype(0.3 * a.rate) * a.bits / 8) << name.toStdString();
    EXPECT_EQ(copy.mid(44, a.data_bytes), stored.mid(44, a.data_bytes)) << name.toStdString();
    const char silence = a.bits == 8 ? char(128) : char(0);
    EXPECT_EQ(copy.mid(44 + a.data_bytes), QByteArray(extra, silence)) << name.toStdString();
  }
}

TEST(Sounds, StartAndEndQuietlyWithoutAClick) {
  for (const auto& a : assets) {
    const auto s = samples(read(sound_resource(sound_name(a.id))), a.bits, a.data_bytes);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front(), 0.0);
    EXPECT_EQ(s.back(), 0.0);
    // Within the first and last half millisecond the wave stays near silence.
    const std::size_t ms = std::size_t(a.rate / 2000);
    double edge = 0, peak = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::abs(s[i]));
      if (i < ms || i + ms >= s.size()) edge = std::max(edge, std::abs(s[i]));
    }
    EXPECT_GT(peak, 0.2) << sound_name(a.id).toStdString();  // audible, not silence
    EXPECT_LT(peak, 0.9) << sound_name(a.id).toStdString();  // soft, never clipped
    EXPECT_LT(edge, 0.3 * peak) << sound_name(a.id).toStdString();
  }
}

TEST(Sounds, EachFitsItsMoment) {
  const auto wave = [](sound id) {
    for (const auto& a : assets)
      if (a.id == id) return samples(read(sound_resource(sound_name(id))), a.bits, a.data_bytes);
    return std::vector<double>{};
  };
  // s2 falls: many more crossings in its first quarter than in its last.
  const auto s2 = wave(sound::s2);
  ASSERT_FALSE(s2.empty());
  const std::size_t q = s2.size() / 4;
  EXPECT_GT(zero_crossings(s2, 0, q), 2 * zero_crossings(s2, 3 * q, s2.size()));
  // s4 is a low buzz and s3 a low thud: their fundamental stays well under 400 Hz.
  for (const auto& [id, rate] : {std::pair{sound::s4, 8000}, std::pair{sound::s3, 11025}}) {
    const auto s = wave(id);
    const double hz = zero_crossings(s, 0, s.size()) / 2.0 / (double(s.size()) / rate);
    EXPECT_LT(hz, 400) << sound_name(id).toStdString();
  }
  // s1 is a tick: most of its energy in its first 40 ms.
  const auto s1 = wave(sound::s1);
  double head = 0, all = 0;
  for (std::size_t i = 0; i < s1.size(); ++i) {
    all += s1[i] * s1[i];
    if (i < 22050 * 40 / 1000) head += s1[i] * s1[i];
  }
  EXPECT_GT(head, 0.8 * all);
}

TEST(Sounds, GeneratorIsDeterministic) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_EQ(QProcess::execute(QStringLiteral(ZANBO_MAKE_SOUNDS), {dir.path()}), 0);
  for (const auto& a : assets) {
    const QString file = sound_name(a.id) + ".wav";
    EXPECT_EQ(read(dir.filePath(file)), read(sound_resource(sound_name(a.id)))) << file.toStdString();
    EXPECT_EQ(read(dir.filePath("play/" + file)), read(sound_playback_resource(sound_name(a.id))));
  }
}

TEST(Sounds, ParserRefusesWhatIsNotAWave) {
  const QByteArray good = read(sound_resource("s3"));
  ASSERT_TRUE(parse_wave(good));
  EXPECT_EQ(parse_wave(good)->data_bytes, 2011);
  EXPECT_FALSE(parse_wave(QByteArray()));
  EXPECT_FALSE(parse_wave(good.left(40)));                     // cut inside the header
  EXPECT_FALSE(parse_wave(good.left(44 + 100)));               // data shorter than declared
  EXPECT_FALSE(parse_wave(QByteArray("RIFX") + good.mid(4)));  // not RIFF
}

}  // namespace
}  // namespace zanbo
