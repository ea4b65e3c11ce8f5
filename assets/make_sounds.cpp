// Writes the program's four sound effects, synthesised here, as plain PCM RIFF WAVE files.
// Usage: zanbo_make_sounds <output directory>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

struct format {
  int rate;
  int bits;        // 8 (unsigned) or 16 (signed)
  int data_bytes;  // exact size of the data chunk
};

void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void put_id(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// Samples in -1..1 to the stored bytes.
std::vector<std::uint8_t> encode(const format& f, const std::vector<double>& samples) {
  std::vector<std::uint8_t> data;
  for (double s : samples) {
    s = std::clamp(s, -1.0, 1.0);
    if (f.bits == 8) {
      data.push_back(static_cast<std::uint8_t>(std::lround(128 + 127 * s)));
    } else {
      put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(32767 * s))));
    }
  }
  return data;
}

std::vector<std::uint8_t> wave_file(const format& f, const std::vector<std::uint8_t>& data) {
  const std::uint32_t pad = data.size() & 1;  // a RIFF chunk of odd size is followed by one pad byte
  std::vector<std::uint8_t> out;
  put_id(out, "RIFF");
  put32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size() + pad));
  put_id(out, "WAVE");
  put_id(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<std::uint32_t>(f.rate));
  put32(out, static_cast<std::uint32_t>(f.rate * f.bits / 8));
  put16(out, static_cast<unsigned>(f.bits / 8));
  put16(out, static_cast<unsigned>(f.bits));
  put_id(out, "data");
  put32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (pad) out.push_back(0);
  return out;
}

// Raised-cosine ends, so a sound starts and stops on silence without a click.
double fade(double t, double length, double in, double out) {
  double g = 1;
  if (t < in) g *= 0.5 - 0.5 * std::cos(pi * t / in);
  if (t > length - out) g *= 0.5 - 0.5 * std::cos(pi * std::max(0.0, length - t) / out);
  return g;
}

using synth = std::function<double(double t, double length)>;

std::vector<double> render(const format& f, const synth& voice) {
  const int count = f.data_bytes / (f.bits / 8);
  const double length = double(count - 1) / f.rate;
  std::vector<double> s(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) s[i] = voice(double(i) / f.rate, length);
  s.front() = s.back() = 0;
  return s;
}

// s1: the selected ball grows, a soft short tick.
double blink_tick(double t, double length) {
  const double body = std::sin(2 * pi * 1320 * t) + 0.35 * std::sin(2 * pi * 2640 * t);
  return 0.32 * body * std::exp(-t / 0.018) * fade(t, length, 0.002, 0.02);
}

// s2: balls vanish, a sweep falling from high to low with a light shimmer.
double vanish_sweep(double t, double length) {
  const double f0 = 1600, f1 = 260;
  const double k = std::log(f1 / f0) / length;
  // Phase of an exponential sweep f(t) = f0 * exp(k t).
  const double phase = 2 * pi * f0 * (std::exp(k * t) - 1) / k;
  const double shimmer = 1 - 0.25 * (0.5 + 0.5 * std::cos(2 * pi * 18 * t));
  const double env = std::exp(-t / 0.35) * shimmer;
  return 0.45 * (std::sin(phase) + 0.2 * std::sin(2 * phase)) * env * fade(t, length, 0.008, 0.06);
}

// s3: three new balls land, three soft low thuds one after the other.
double landing_thuds(double t, double length) {
  constexpr double at[] = {0.0, 0.055, 0.11};
  constexpr double pitch[] = {150, 130, 115};
  double s = 0;
  for (int i = 0; i < 3; ++i) {
    const double u = t - at[i];
    if (u < 0) continue;
    const double drop = pitch[i] * (1 - 0.25 * std::min(1.0, u / 0.04));  // the pitch sags as it lands
    s += std::sin(2 * pi * drop * u) * std::exp(-u / 0.022) * std::min(1.0, u / 0.003);
  }
  return 0.5 * s * fade(t, length, 0.002, 0.03);
}

// s4: the ball cannot get there, a short low buzz (a few odd harmonics, no harsh edges).
double refused_buzz(double t, double length) {
  const double f = 140;
  double s = 0;
  for (int h = 1; h <= 7; h += 2) s += std::sin(2 * pi * f * h * t) / h;
  return 0.4 * s * fade(t, length, 0.006, 0.025);
}

bool write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);

  struct asset {
    const char* name;
    format f;
    synth voice;
  };
  const asset assets[] = {
      {"s1", {22050, 8, 1988}, blink_tick},
      {"s2", {8000, 16, 6844}, vanish_sweep},
      {"s3", {11025, 8, 2011}, landing_thuds},
      {"s4", {8000, 16, 1642}, refused_buzz},
  };
  for (const asset& a : assets) {
    const std::vector<double> samples = render(a.f, a.voice);
    const std::string file = std::string(a.name) + ".wav";
    if (!write(dir / file, wave_file(a.f, encode(a.f, samples)))) return 1;
  }
  return 0;
}
