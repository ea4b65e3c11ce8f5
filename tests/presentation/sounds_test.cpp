// The four sound effects as built into the program: exact formats and sizes, quiet ends, a character
// that fits each moment, and the samples the player makes of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <vector>

#include "window/presentation/sound_assets.h"
#include "window/presentation/wave_file.h"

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

TEST(sounds, stored_files_are_exact_plain_pcm) {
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

TEST(sounds, names_are_looked_up_ignoring_case) {
  for (const char* name : {"s1", "S1", "s4", "S4"}) EXPECT_FALSE(sound_resource(name).isEmpty()) << name;
  EXPECT_EQ(sound_resource("S2"), sound_resource("s2"));
  EXPECT_TRUE(sound_resource("s5").isEmpty());
  EXPECT_TRUE(sound_resource("").isEmpty());
}

TEST(sounds, durations_come_from_the_stored_data) {
  for (const auto& a : assets) {
    const auto us = sound_duration(a.id).count();
    EXPECT_EQ((us + 500) / 1000, a.duration_ms) << sound_name(a.id).toStdString();
  }
}

TEST(sounds, start_and_end_quietly_without_a_click) {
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

TEST(sounds, each_fits_its_moment) {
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

TEST(sounds, generator_is_deterministic) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_EQ(QProcess::execute(QStringLiteral(ZANBO_MAKE_SOUNDS), {dir.path()}), 0);
  for (const auto& a : assets) {
    const QString file = sound_name(a.id) + ".wav";
    EXPECT_EQ(read(dir.filePath(file)), read(sound_resource(sound_name(a.id)))) << file.toStdString();
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 4);
}

TEST(sounds, parser_refuses_what_is_not_a_wave) {
  const QByteArray good = read(sound_resource("s3"));
  ASSERT_TRUE(parse_wave(good));
  EXPECT_EQ(parse_wave(good)->data_bytes, 2011);
  EXPECT_FALSE(parse_wave(QByteArray()));
  EXPECT_FALSE(parse_wave(good.left(40)));                     // cut inside the header
  EXPECT_FALSE(parse_wave(good.left(44 + 100)));               // data shorter than declared
  EXPECT_FALSE(parse_wave(QByteArray("RIFX") + good.mid(4)));  // not RIFF
}

struct level {
  double peak = 0;
  double rms = 0;
};
template <typename T>
level level_of(const std::vector<T>& s, double scale) {
  level l;
  for (T v : s) {
    l.peak = std::max(l.peak, std::abs(v / scale));
    l.rms += (v / scale) * (v / scale);
  }
  l.rms = s.empty() ? 0 : std::sqrt(l.rms / double(s.size()));
  return l;
}

TEST(sounds, decoded_at_the_server_rate_keep_length_level_and_quiet_ends) {
  for (const auto& a : assets) {
    const QByteArray file = read(sound_resource(sound_name(a.id)));
    const level stored = level_of(samples(file, a.bits, a.data_bytes), 1.0);
    for (int rate : {44100, 48000}) {
      const std::string what = sound_name(a.id).toStdString() + " at " + std::to_string(rate);
      const std::vector<qint16> out = decode_wave(file, rate);
      const double frames = double(a.data_bytes) / (a.bits / 8);
      EXPECT_NEAR(double(out.size()), frames * rate / a.rate, 1.0) << what;
      ASSERT_FALSE(out.empty()) << what;
      EXPECT_EQ(out.front(), 0) << what;
      EXPECT_EQ(out.back(), 0) << what;
      const level heard = level_of(out, 32767.0);
      EXPECT_NEAR(heard.peak, stored.peak, 0.03 * stored.peak) << what;
      // A straight line between samples softens the highest partials a little (s2 at 8 kHz loses ~6 %).
      EXPECT_NEAR(heard.rms, stored.rms, 0.08 * stored.rms) << what;
    }
  }
}

// A WAVE of our own making: `frames` frames of `channels` samples from `value(frame, channel)`.
QByteArray make_wave(int rate, int bits, int channels, int frames, double (*value)(int, int), int tag = 1) {
  QByteArray data;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      const double v = value(i, c);
      if (bits == 8) {
        data.append(char(std::lround(128 + 127 * v)));
      } else {
        le(data, quint16(qint16(std::lround(32767 * v))), bits / 8);
      }
    }
  QByteArray h("RIFF");
  le(h, quint32(36 + data.size()), 4);
  h += "WAVEfmt ";
  le(h, 16, 4);
  le(h, quint32(tag), 2);
  le(h, quint32(channels), 2);
  le(h, quint32(rate), 4);
  le(h, quint32(rate * channels * bits / 8), 4);
  le(h, quint32(channels * bits / 8), 2);
  le(h, quint32(bits), 2);
  h += "data";
  le(h, quint32(data.size()), 4);
  return h + data;
}

constexpr double pi = 3.14159265358979323846;

TEST(sounds, resampling_follows_the_wave_between_its_samples) {
  // 200 Hz at 8000 Hz, 16-bit: every output sample lies on the sine within the error of a straight
  // line between two input samples (well under 1 %).
  const QByteArray sine = make_wave(8000, 16, 1, 800, [](int i, int) { return 0.5 * std::sin(2 * pi * 200 * i / 8000.0); });
  const std::vector<qint16> out = decode_wave(sine, 48000);
  ASSERT_EQ(out.size(), 4800u);
  double worst = 0;
  for (std::size_t j = 0; j + 6 < out.size(); ++j)
    worst = std::max(worst, std::abs(out[j] / 32767.0 - 0.5 * std::sin(2 * pi * 200 * double(j) / 48000)));
  EXPECT_LT(worst, 0.005);
  // Down as well as up: 48000 to 44100 keeps the sine.
  const QByteArray fine = make_wave(48000, 16, 1, 4800, [](int i, int) { return 0.5 * std::sin(2 * pi * 200 * i / 48000.0); });
  const std::vector<qint16> down = decode_wave(fine, 44100);
  ASSERT_EQ(down.size(), 4410u);
  worst = 0;
  for (std::size_t j = 0; j < down.size(); ++j)
    worst = std::max(worst, std::abs(down[j] / 32767.0 - 0.5 * std::sin(2 * pi * 200 * double(j) / 44100)));
  EXPECT_LT(worst, 0.002);
}

TEST(sounds, decoding_reads_eight_bits_unsigned_and_averages_channels) {
  // Left +0.5, right -0.25, 8-bit: mono is their mean, +0.125; at the same rate nothing is interpolated.
  const QByteArray stereo = make_wave(8000, 8, 2, 100, [](int, int c) { return c == 0 ? 0.5 : -0.25; });
  const std::vector<qint16> out = decode_wave(stereo, 8000);
  ASSERT_EQ(out.size(), 100u);
  const double expected = ((std::lround(128 + 63.5) - 128) / 127.0 + (std::lround(128 - 31.75) - 128) / 127.0) / 2;
  for (qint16 v : out) EXPECT_EQ(v, qint16(std::lround(expected * 32767)));
}

TEST(sounds, decoding_refuses_what_it_cannot_play) {
  const auto half = [](int, int) { return 0.5; };
  EXPECT_TRUE(decode_wave(make_wave(8000, 16, 1, 10, half, 3), 48000).empty());  // float, not PCM
  EXPECT_TRUE(decode_wave(make_wave(8000, 24, 1, 10, half), 48000).empty());     // 24 bits
  EXPECT_TRUE(decode_wave(make_wave(8000, 16, 1, 0, half), 48000).empty());      // no samples
  EXPECT_TRUE(decode_wave(make_wave(8000, 16, 1, 10, half), 0).empty());
  EXPECT_TRUE(decode_wave(QByteArray("RIFF"), 48000).empty());
  EXPECT_FALSE(decode_wave(make_wave(8000, 16, 1, 10, half), 48000).empty());
}

}  // namespace
}  // namespace zanbo
