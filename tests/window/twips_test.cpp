// twips to pixels: to the nearer pixel, halves away from zero, and no overflow at the ends of int.
#include <gtest/gtest.h>

#include <climits>

#include "window/toolkit/twips.h"

namespace zanbo {
namespace {

TEST(twips, go_to_the_nearer_pixel) {
  const struct {
    int twips, pixels;
  } cases[] = {
      {0, 0},     {7, 0},     {8, 1},     {15, 1},           {3007, 200},       {3008, 201},
      {-7, 0},    {-8, -1},   {-90, -6},  {-97, -6},         {-98, -7},         {INT_MAX, INT_MAX / 15},
      {INT_MIN, INT_MIN / 15 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(px(c.twips), c.pixels) << c.twips;
  EXPECT_EQ(px(QPoint(3007, -97)), QPoint(200, -6));
  EXPECT_EQ(twips_of(QPoint(200, -6)), QPoint(3000, -90));
}

}  // namespace
}  // namespace zanbo
