// The sprites as pixels: the bevelled tile, the balls' size, colours, light and rim, at several scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/colour_marks.h"
#include "pictures/colour_table.h"
#include "pictures/sprite_painter.h"

namespace zanbo {
namespace {

int red(std::uint32_t c) { return (c >> 16) & 0xFF; }
int green(std::uint32_t c) { return (c >> 8) & 0xFF; }
int blue(std::uint32_t c) { return c & 0xFF; }

struct bevel_case {
  double scale;
  int x, y;
  std::uint32_t expected;
};

TEST(sprite_painter, tile_face_and_bevel) {
  const bevel_case cases[] = {
      {1, 20, 20, tile_face},  {1, 0, 0, tile_light},   {1, 39, 39, tile_dark},
      {1, 1, 20, tile_light},  {1, 2, 20, tile_face},   {1, 20, 1, tile_light},
      {1, 20, 2, tile_face},   {1, 38, 20, tile_dark},  {1, 37, 20, tile_face},
      {1, 20, 38, tile_dark},  {1, 20, 37, tile_face},
      // Top-right and bottom-left: light above the diagonal, dark on and below it.
      {1, 38, 0, tile_light},  {1, 39, 0, tile_dark},   {1, 37, 1, tile_light},
      {1, 38, 1, tile_dark},   {1, 0, 38, tile_light},  {1, 0, 39, tile_dark},
      {1, 1, 37, tile_light},  {1, 1, 38, tile_dark},
      // At scale 2 the bevel is 4 device pixels wide.
      {2, 3, 40, tile_light},  {2, 4, 40, tile_face},   {2, 76, 40, tile_dark},
      {2, 75, 40, tile_face},  {2, 40, 79, tile_dark},  {2, 77, 1, tile_light},
      {2, 78, 1, tile_dark},
  };
  for (const auto& c : cases) {
    const rgb_image tile = paint_sprite(0, c.scale);
    EXPECT_EQ(tile.at(c.x, c.y), c.expected) << "scale " << c.scale << " at " << c.x << "," << c.y;
  }
}

TEST(sprite_painter, side_is_ceiling_of_forty_times_scale) {
  const struct {
    double scale;
    int side;
  } cases[] = {{1, 40}, {2, 80}, {1.25, 50}, {1.5, 60}, {1.1, 44}, {1.33, 54}, {0, 40}, {-2, 40}};
  for (const auto& c : cases) {
    const rgb_image img = paint_sprite(3, c.scale);
    EXPECT_EQ(img.width, c.side) << c.scale;
    EXPECT_EQ(img.height, c.side) << c.scale;
    EXPECT_EQ(img.pixels.size(), static_cast<std::size_t>(c.side) * c.side) << c.scale;
  }
}

TEST(sprite_painter, numbers_outside_the_range_give_the_empty_tile) {
  const rgb_image tile = paint_sprite(0, 1);
  for (int sprite : {-1, 22, 100}) EXPECT_EQ(paint_sprite(sprite, 1).pixels, tile.pixels) << sprite;
}

struct ball_case {
  int sprite;
  std::uint32_t centre;
  int diameter;
};

// c large, c + 7 medium, c + 14 small ball of colour c.
const ball_case balls[] = {
    {1, 0xF00000, 31},  {8, 0xF00000, 25},  {15, 0xF00000, 21},  // red
    {2, 0x00CA00, 31},  {9, 0x00CA00, 25},  {16, 0x00CA00, 21},  // green
    {3, 0x0000F0, 31},  {10, 0x0000F0, 25}, {17, 0x0000F0, 21},  // blue
    {4, 0xF000F0, 31},  {11, 0xF000F0, 25}, {18, 0xF000F0, 21},  // magenta
    {5, 0x00F0F0, 31},  {12, 0x00F0F0, 25}, {19, 0x00F0F0, 21},  // cyan
    {6, 0x944D37, 31},  {13, 0x944D37, 25}, {20, 0x944D37, 21},  // brown
    {7, 0xF0F000, 31},  {14, 0xF0F000, 25}, {21, 0xF0F000, 21},  // yellow
};

// Pixels of a row (or column) through the centre that differ from the bare tile.
int painted_run(const rgb_image& ball, const rgb_image& tile, bool across) {
  const int mid = static_cast<int>(ball.width * 20.5 / 40);  // through the centre of pixel (20, 20)
  int n = 0;
  for (int i = 0; i < ball.width; ++i) {
    const int x = across ? i : mid, y = across ? mid : i;
    n += ball.at(x, y) != tile.at(x, y);
  }
  return n;
}

TEST(sprite_painter, balls_have_their_centre_colour_and_diameter) {
  for (double scale : {1.0, 2.0, 3.0}) {
    const rgb_image tile = paint_sprite(0, scale);
    for (const auto& b : balls) {
      const rgb_image img = paint_sprite(b.sprite, scale);
      // The centre of pixel (20, 20) in logical units, in device pixels.
      const int c = static_cast<int>(std::floor(20.5 * scale));
      EXPECT_EQ(img.at(c, c), b.centre) << "sprite " << b.sprite << " scale " << scale;
      EXPECT_EQ(painted_run(img, tile, true), std::lround(b.diameter * scale))
          << "sprite " << b.sprite << " scale " << scale;
      EXPECT_EQ(painted_run(img, tile, false), std::lround(b.diameter * scale))
          << "sprite " << b.sprite << " scale " << scale;
    }
  }
}

TEST(sprite_painter, outside_the_ball_every_sprite_is_the_tile) {
  const rgb_image tile = paint_sprite(0, 1);
  for (const auto& b : balls) {
    const rgb_image img = paint_sprite(b.sprite, 1);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if (std::hypot(x + 0.5 - 20.5, y + 0.5 - 20.5) > b.diameter / 2.0 + 1) {
          ASSERT_EQ(img.at(x, y), tile.at(x, y)) << "sprite " << b.sprite << " at " << x << "," << y;
        }
  }
}

struct spot_case {
  int sprite;
  int x, y;  // where the spot shows its own colour
  std::uint32_t spot;
};

const spot_case spots[] = {
    {1, 15, 16, 0xFFB7B7}, {8, 16, 17, 0xFFB7B7}, {15, 17, 17, 0xFFB7B7},
    {6, 15, 16, 0xFFD9CC}, {13, 16, 17, 0xFFD9CC}, {20, 17, 17, 0xFFD9CC},
    {3, 15, 16, 0xB7B7FF}, {14, 16, 17, 0xFFFFB7},
};

TEST(sprite_painter, highlight_spot_up_and_left_of_the_centre) {
  for (const auto& c : spots) {
    const rgb_image img = paint_sprite(c.sprite, 1);
    EXPECT_EQ(img.at(c.x, c.y), c.spot) << "sprite " << c.sprite;
    // It is a small spot: three pixels further towards the centre the ball's own colour is back.
    const std::uint32_t beyond = img.at(c.x + 3, c.y + 3);
    EXPECT_NE(beyond, c.spot) << "sprite " << c.sprite;
  }
}

TEST(sprite_painter, lit_from_the_upper_left) {
  // Brown shows the light without the cap: about (177, 93, 66) up-left, (73, 37, 26) down-right.
  const rgb_image brown = paint_sprite(6, 1);
  const std::uint32_t lit = brown.at(10, 10), shade = brown.at(30, 30);
  EXPECT_NEAR(red(lit), 177, 6);
  EXPECT_NEAR(green(lit), 93, 4);
  EXPECT_NEAR(blue(lit), 66, 4);
  EXPECT_NEAR(red(shade), 73, 6);
  EXPECT_NEAR(green(shade), 37, 4);
  EXPECT_NEAR(blue(shade), 26, 4);
  // Red saturates on the lit side rather than wrapping round.
  const rgb_image r = paint_sprite(1, 1);
  EXPECT_EQ(r.at(10, 10), 0xFF0000u);
  EXPECT_NEAR(red(r.at(30, 30)), 119, 6);
  // From the centre down to the lower-right rim the ball only darkens.
  for (int i = 20; i < 29; ++i) EXPECT_LE(red(brown.at(i + 1, i + 1)), red(brown.at(i, i))) << i;
}

TEST(sprite_painter, rim_blends_with_the_face) {
  // Rim pixels are part ball, part grey face: the green ball's red and blue lie between 0 and 176,
  // on the lit and on the shaded side alike.
  for (double scale : {1.0, 2.0, 3.0}) {
    const rgb_image img = paint_sprite(2, scale);
    int upper_left = 0, lower_right = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const double dx = (x + 0.5) / scale - 20.5, dy = (y + 0.5) / scale - 20.5;
        if (std::abs(std::hypot(dx, dy) - 15.5) > 1) continue;
        const std::uint32_t p = img.at(x, y);
        if (red(p) > 0 && red(p) < 176 && blue(p) > 0 && blue(p) < 176) {
          upper_left += dx < 0 && dy < 0;
          lower_right += dx > 0 && dy > 0;
        }
      }
    }
    EXPECT_GT(upper_left, 0) << scale;
    EXPECT_GT(lower_right, 0) << scale;
  }
}

TEST(sprite_painter, scale_two_is_drawn_not_enlarged) {
  for (int sprite : {1, 8, 15}) {
    const rgb_image small = paint_sprite(sprite, 1), big = paint_sprite(sprite, 2);
    const double r = ball_diameter(sprite) / 2.0;
    int differs = 0, uneven_blocks = 0, blends = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (std::abs(std::hypot(x + 0.5 - 20.5, y + 0.5 - 20.5) - r) > 1) continue;  // rim only
        const std::uint32_t block[4] = {big.at(2 * x, 2 * y), big.at(2 * x + 1, 2 * y),
                                        big.at(2 * x, 2 * y + 1), big.at(2 * x + 1, 2 * y + 1)};
        for (std::uint32_t p : block) {
          differs += p != small.at(x, y);
          blends += green(p) > 0 && green(p) < 176;  // red ball over the grey face
        }
        uneven_blocks += !(block[0] == block[1] && block[1] == block[2] && block[2] == block[3]);
      }
    }
    EXPECT_GT(differs, 0) << "sprite " << sprite;
    EXPECT_GT(uneven_blocks, 0) << "sprite " << sprite;
    EXPECT_GT(blends, 0) << "sprite " << sprite;
  }
}

TEST(sprite_painter, icon_is_a_ball_on_a_tile_at_every_size) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const rgb_image icon = paint_icon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    EXPECT_EQ(icon.at(0, 0), tile_light) << size;
    EXPECT_EQ(icon.at(size - 1, size - 1), tile_dark) << size;
    const std::uint32_t middle = icon.at(size / 2, size / 2);
    EXPECT_GT(red(middle), 200) << size;
    EXPECT_LT(green(middle), 40) << size;
  }
  EXPECT_EQ(paint_icon(0).width, 0);
  EXPECT_TRUE(paint_icon(-5).pixels.empty());
}

// Where a marked sprite differs from the plain one, in device pixels.
std::vector<bool> mark_mask(int sprite, double scale) {
  const rgb_image plain = paint_sprite(sprite, scale), marked = paint_sprite(sprite, scale, colour_marks::on);
  std::vector<bool> mask(plain.pixels.size());
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = plain.pixels[i] != marked.pixels[i];
  return mask;
}

TEST(sprite_painter, marks_leave_the_tile_the_rim_and_the_outer_shading_alone) {
  for (double scale : {1.0, 1.5, 2.0, 3.0}) {
    const int side = sprite_device_side(scale);
    EXPECT_EQ(paint_sprite(0, scale, colour_marks::on).pixels, paint_sprite(0, scale).pixels) << scale;
    for (int sprite = 1; sprite < sprite_count; ++sprite) {
      const std::vector<bool> mask = mark_mask(sprite, scale);
      const double r = ball_diameter(sprite) / 2.0;
      int outside = 0;
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
          outside += mask[static_cast<std::size_t>(y) * side + x] &&
                     std::hypot((x + 0.5) / scale - 20.5, (y + 0.5) / scale - 20.5) > 0.65 * r;
      EXPECT_EQ(outside, 0) << "sprite " << sprite << " scale " << scale;
    }
  }
}

TEST(sprite_painter, marks_keep_the_highlight) {
  for (const auto& c : spots)
    EXPECT_EQ(paint_sprite(c.sprite, 1, colour_marks::on).at(c.x, c.y), c.spot) << "sprite " << c.sprite;
}

TEST(sprite_painter, each_ball_carries_its_colours_shape_in_its_place_and_to_its_size) {
  // Pixels the mark changes strongly lie on its colour's shape, grown by half a device pixel for the
  // smoothed edge; every pixel wholly inside the shape is changed.
  for (double scale : {1.0, 2.0, 3.0}) {
    for (int sprite = 1; sprite < sprite_count; ++sprite) {
      const rgb_image plain = paint_sprite(sprite, scale),
                      marked = paint_sprite(sprite, scale, colour_marks::on);
      const mark_shape shape = facts_of(colour_of_sprite(sprite))->mark;
      const double r = ball_diameter(sprite) / 2.0;
      int stray = 0, inside = 0, unchanged_inside = 0;
      for (int y = 0; y < plain.height; ++y) {
        for (int x = 0; x < plain.width; ++x) {
          const std::uint32_t p = plain.at(x, y), q = marked.at(x, y);
          const int change = std::max(
              {std::abs(red(p) - red(q)), std::abs(green(p) - green(q)), std::abs(blue(p) - blue(q))});
          const double d =
              mark_distance(shape, ((x + 0.5) / scale - 20.5) / r, ((y + 0.5) / scale - 20.5) / r) * r *
              scale;  // device pixels
          stray += change > 100 && d > 0.5;
          if (d < -0.5) ++inside, unchanged_inside += change <= 100;
        }
      }
      EXPECT_EQ(stray, 0) << "sprite " << sprite << " scale " << scale;
      EXPECT_GT(inside, 0) << "sprite " << sprite << " scale " << scale;
      EXPECT_EQ(unchanged_inside, 0) << "sprite " << sprite << " scale " << scale;
    }
  }
}

TEST(colour_marks, never_under_the_highlight) {
  // The pixels a mark touches, its smoothed edge included, lie beyond the highlight's reach, and the
  // highlight is where the painter says it is: its own colour at its centre.
  for (double scale : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    for (int sprite = 1; sprite < sprite_count; ++sprite) {
      const rgb_image plain = paint_sprite(sprite, scale), marked = paint_sprite(sprite, scale, colour_marks::on);
      const highlight_spot spot = highlight_of(sprite);
      int under = 0;
      for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x)
          under += plain.at(x, y) != marked.at(x, y) &&
                   std::hypot((x + 0.5) / scale - 20.5 + spot.left, (y + 0.5) / scale - 20.5 + spot.up) < spot.radius;
      EXPECT_EQ(under, 0) << "sprite " << sprite << " scale " << scale;
      const auto centre = [scale](double logical) { return static_cast<int>(std::floor(logical * scale)); };
      EXPECT_EQ(marked.at(centre(20.5 - spot.left), centre(20.5 - spot.up)),
                facts_of(colour_of_sprite(sprite))->highlight)
          << "sprite " << sprite << " scale " << scale;
    }
  }
  EXPECT_EQ(highlight_of(0).radius, 0);
}

TEST(sprite_painter, mark_edges_are_smooth_and_one_device_pixel_wide) {
  // Across the upright bar of the yellow ball, through its middle: ball, a blended pixel or two, the
  // black mark, and back, at every scale.
  for (double scale : {1.0, 2.0, 3.0, 4.0}) {
    const rgb_image plain = paint_sprite(yellow, scale),
                    marked = paint_sprite(yellow, scale, colour_marks::on);
    const int y = static_cast<int>(std::floor(20.5 * scale));
    int blended = 0, dark = 0;
    for (int x = 0; x < plain.width; ++x) {
      const std::uint32_t p = marked.at(x, y);
      if (p == plain.at(x, y)) continue;
      if (red(p) <= 1) {
        ++dark;
      } else {
        ++blended;
      }
    }
    EXPECT_GE(blended, 1) << scale;
    EXPECT_LE(blended, 4) << scale;
    EXPECT_NEAR(dark + blended, 0.24 * 15.5 * scale, 2.5) << scale;
  }
}

// A colour's name as the help's table starts its row: its first letter, a Cyrillic one, made a capital.
std::string capitalised(const std::string& utf8) {
  const auto lead = static_cast<unsigned char>(utf8[0]), next = static_cast<unsigned char>(utf8[1]);
  std::string out = utf8;
  if (lead == 0xD0 && next >= 0xB0) out[1] = static_cast<char>(next - 0x20);            // а..п
  if (lead == 0xD1 && next < 0x90) out[0] = static_cast<char>(0xD0), out[1] = static_cast<char>(next + 0x20);  // р..я
  if (lead == 0xD1 && next == 0x91) out[0] = static_cast<char>(0xD0), out[1] = static_cast<char>(0x81);        // ё
  return out;
}

TEST(sprite_painter, the_help_says_which_mark_each_colour_carries) {
  const struct {
    mark_shape shape;
    const char* words;
  } names[] = {
      {mark_shape::plus, "прямой крестик"},         {mark_shape::triangle, "треугольник"},
      {mark_shape::cross, "косой крестик"},         {mark_shape::slash, "косая черта"},
      {mark_shape::bar_across, "поперечная черта"}, {mark_shape::ring, "кольцо"},
      {mark_shape::bar_upright, "стоячая черта"},
  };
  std::ifstream in(ZANBO_HELP_SOURCE);
  ASSERT_TRUE(in) << ZANBO_HELP_SOURCE;
  const std::string help((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const colour_facts& c : colour_table) {
    const std::string start = "<tr><td>" + capitalised(c.name) + "</td>";
    const std::size_t at = help.find(start);
    ASSERT_NE(at, std::string::npos) << start;
    const std::string row = help.substr(at, help.find("</tr>", at) - at);
    for (const auto& n : names)
      EXPECT_EQ(row.find(n.words) != std::string::npos, n.shape == c.mark) << row << " / " << n.words;
    EXPECT_TRUE(c.mark_tone == white_mark || c.mark_tone == black_mark) << c.name;
    EXPECT_NE(row.find(c.mark_tone == white_mark ? "бел" : "чёрн"), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace zanbo
