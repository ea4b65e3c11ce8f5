// The balls as players with a colour-vision deficiency see them: each sprite simulated under protanopia,
// deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009, full severity, in linear RGB) and in
// plain grey, then compared pair by pair. Without marks some colours become nearly the same ball; with
// the marks every pair stays clearly apart, on the large, medium and small ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "pictures/colour_marks.h"
#include "pictures/colour_table.h"
#include "pictures/sprite_painter.h"

namespace zanbo {
namespace {

using matrix = std::array<std::array<double, 3>, 3>;

struct vision {
  const char* name;
  matrix m;
};

const vision visions[] = {
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
    // Relative luminance in every channel: what is left without hue.
    {"grey", {{{0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}}}},
};

struct lab {
  double l, a, b;
};

double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

lab seen(std::uint32_t pixel, const matrix& m) {
  const double in[3] = {linear((pixel >> 16) & 0xFF), linear((pixel >> 8) & 0xFF), linear(pixel & 0xFF)};
  double c[3];
  for (int i = 0; i < 3; ++i)
    c[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
  // sRGB primaries, D65 white.
  const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
  const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Relative luminance as a player with that vision sees the pixel.
double luminance(std::uint32_t pixel, const matrix& m) {
  const double in[3] = {linear((pixel >> 16) & 0xFF), linear((pixel >> 8) & 0xFF), linear(pixel & 0xFF)};
  double y = 0;
  const double weight[3] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i) y += weight[i] * std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
  return y;
}

// The contrast ratio of the accessibility guidelines, 1 to 21.
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double delta_e(const lab& p, const lab& q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

// A difference a player sees at once on a few pixels, well above the threshold for large patches.
constexpr double clear_delta_e = 30;

const char* const colour_names[] = {"", "red", "green", "blue", "magenta", "cyan", "brown", "yellow"};
const char* const size_names[] = {"large", "medium", "small"};

struct ball_view {
  std::vector<lab> disc;  // the pixels wholly inside the ball, as seen
};

ball_view view(int sprite, double scale, colour_marks marks, const matrix& m) {
  const rgb_image img = paint_sprite(sprite, scale, marks);
  const double inside = ball_diameter(sprite) / 2.0 - 1 / scale;
  ball_view v;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (std::hypot((x + 0.5) / scale - 20.5, (y + 0.5) / scale - 20.5) < inside)
        v.disc.push_back(seen(img.at(x, y), m));
  return v;
}

// How two balls differ to the eye: the area, in logical pixels, where they clearly differ. A ball of
// another hue differs all over; two that look alike but carry different marks differ where the marks do.
double clear_area(const ball_view& p, const ball_view& q, double scale) {
  int n = 0;
  for (std::size_t i = 0; i < p.disc.size(); ++i) n += delta_e(p.disc[i], q.disc[i]) >= clear_delta_e;
  return n / (scale * scale);
}

double mean_delta_e(const ball_view& p, const ball_view& q) {
  double sum = 0;
  for (std::size_t i = 0; i < p.disc.size(); ++i) sum += delta_e(p.disc[i], q.disc[i]);
  return sum / p.disc.size();
}

struct pair_result {
  int a, b;
  double area;  // the smallest over the sizes and scales
  double mean;  // mean ΔE over the disc where that smallest area was found
  std::string where;
};

// Every pair of the seven colours under one vision, at its worst size and scale.
std::vector<pair_result> compare_all(const vision& v, colour_marks marks) {
  std::vector<pair_result> out;
  for (int a = 1; a <= colours; ++a)
    for (int b = a + 1; b <= colours; ++b) out.push_back({a, b, 1e9, 0, ""});
  for (double scale : {1.0, 2.0}) {
    for (int size = 0; size < 3; ++size) {
      std::vector<ball_view> balls;
      for (int c = 1; c <= colours; ++c) balls.push_back(view(c + size * colours, scale, marks, v.m));
      for (auto& r : out) {
        const double area = clear_area(balls[r.a - 1], balls[r.b - 1], scale);
        if (area < r.area) {
          r.area = area;
          r.mean = mean_delta_e(balls[r.a - 1], balls[r.b - 1]);
          r.where = std::string(size_names[size]) + " at " + std::to_string(int(scale)) + "x";
        }
      }
    }
  }
  return out;
}

// Two balls that clearly differ over less than this (a 4 x 5 block, 7 % of the small ball) pass for
// the same ball at a glance; every marked pair must keep at least this much.
constexpr double margin_area = 20;

void print(const vision& v, colour_marks marks, const std::vector<pair_result>& results) {
  std::printf("%s, %s:\n", v.name, marks == colour_marks::on ? "with marks" : "without marks");
  for (const auto& r : results)
    std::printf("  %-7s / %-7s  clearly different over %6.1f px (%s), mean dE %5.1f\n", colour_names[r.a],
                colour_names[r.b], r.area, r.where.c_str(), r.mean);
  std::printf("  nearly the same ball:");
  for (const auto& r : results)
    if (r.area < margin_area) std::printf(" %s/%s (%.1f px)", colour_names[r.a], colour_names[r.b], r.area);
  std::printf("\n");
}

const pair_result& find(const std::vector<pair_result>& results, int a, int b) {
  return *std::find_if(results.begin(), results.end(),
                       [&](const pair_result& r) { return r.a == std::min(a, b) && r.b == std::max(a, b); });
}

TEST(colour_vision, without_marks_the_known_confusions_look_alike) {
  // The pairs a deficiency is known to bring together: if the simulation or the measure went wrong,
  // they would not all come out as the same ball.
  const struct {
    const char* vision;
    int a, b;
  } confused[] = {
      {"protanopia", red, brown},  {"protanopia", green, yellow}, {"deuteranopia", red, green},
      {"tritanopia", green, cyan}, {"grey", cyan, yellow},        {"grey", red, magenta},
  };
  for (const auto& v : visions) {
    const auto results = compare_all(v, colour_marks::off);
    print(v, colour_marks::off, results);
    for (const auto& c : confused) {
      if (std::string(c.vision) != v.name) continue;
      EXPECT_LT(find(results, c.a, c.b).area, margin_area)
          << v.name << ": " << colour_names[c.a] << " and " << colour_names[c.b] << " stay apart";
    }
  }
  // And with normal sight every pair differs all over.
  const vision normal{"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}};
  for (const auto& r : compare_all(normal, colour_marks::off))
    EXPECT_GT(r.area, 100) << colour_names[r.a] << " and " << colour_names[r.b];
}

TEST(colour_vision, with_marks_every_pair_stays_apart) {
  for (const auto& v : visions) {
    const auto results = compare_all(v, colour_marks::on);
    print(v, colour_marks::on, results);
    for (const auto& r : results)
      EXPECT_GE(r.area, margin_area) << v.name << ": " << colour_names[r.a] << " and " << colour_names[r.b]
                                     << " on the " << r.where;
  }
}

// The lowest contrast between a pixel wholly inside the mark and the ball's own body next to it: the
// plain picture there, and the unmarked pixels within 1.5 logical pixels, off the highlight and the rim.
struct contrast_result {
  double worst = 99;
  std::string where;
};

void mark_contrast_of(int sprite, double scale, const vision& v, contrast_result& out) {
  const rgb_image plain = paint_sprite(sprite, scale), marked = paint_sprite(sprite, scale, colour_marks::on);
  const double r = ball_diameter(sprite) / 2.0;
  const highlight_spot spot = highlight_of(sprite);
  const mark_shape shape = facts_of(colour_of_sprite(sprite))->mark;
  auto logical = [scale](int p) { return (p + 0.5) / scale - 20.5; };
  auto off_highlight = [&](int x, int y) {
    return std::hypot(logical(x) + spot.left, logical(y) + spot.up) >= spot.radius;
  };
  auto body = [&](int x, int y) {
    return std::hypot(logical(x), logical(y)) < r - 1 && off_highlight(x, y) && plain.at(x, y) == marked.at(x, y);
  };
  const int reach = static_cast<int>(std::ceil(1.5 * scale));
  for (int y = 0; y < plain.height; ++y) {
    for (int x = 0; x < plain.width; ++x) {
      if (mark_distance(shape, logical(x) / r, logical(y) / r) * r * scale > -0.5 || !off_highlight(x, y)) continue;
      const double mark = luminance(marked.at(x, y), v.m);
      double worst = contrast(mark, luminance(plain.at(x, y), v.m));
      for (int ny = std::max(0, y - reach); ny <= std::min(plain.height - 1, y + reach); ++ny)
        for (int nx = std::max(0, x - reach); nx <= std::min(plain.width - 1, x + reach); ++nx)
          if (std::hypot(nx - x, ny - y) <= 1.5 * scale && body(nx, ny))
            worst = std::min(worst, contrast(mark, luminance(plain.at(nx, ny), v.m)));
      if (worst < out.worst) {
        out.worst = worst;
        out.where = std::string(size_names[(sprite - 1) / colours]) + " at " + std::to_string(scale).substr(0, 4) +
                    "x, pixel " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
}

TEST(mark_contrast, every_mark_stands_out_three_to_one_from_its_ball_under_every_vision) {
  // The non-text contrast of the accessibility guidelines, under normal sight and the four simulations.
  const vision normal{"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}};
  std::vector<vision> all{normal};
  all.insert(all.end(), std::begin(visions), std::end(visions));
  for (const vision& v : all) {
    std::printf("%s:", v.name);
    for (int c = 1; c <= colours; ++c) {
      contrast_result result;
      for (double scale : {1.0, 1.25, 1.5, 2.0, 3.0})
        for (int size = 0; size < 3; ++size) mark_contrast_of(c + size * colours, scale, v, result);
      std::printf(" %s %.2f", colour_names[c], result.worst);
      EXPECT_GE(result.worst, 3.0) << v.name << ": the " << colour_names[c] << " ball's mark, " << result.where;
    }
    std::printf("\n");
  }
}

}  // namespace
}  // namespace zanbo
