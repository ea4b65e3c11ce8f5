// Where a stored place opens, against screen layouts handed over as rectangles: every place whose
// title bar is within reach stands; only a coordinate that leaves none is moved.
#include <gtest/gtest.h>

#include <vector>

#include "window/form/reachable_place.h"

namespace zanbo {
namespace {

// Hands `reachable_place` a stored position, the window's size, its menu bar height, the position
// it was created at and a list of screen rectangles, then compares the position that comes back.
// The screens are plain rectangles, so no display is needed. Several neighbouring rows of the
// table stand a pixel apart, on the two sides of a threshold.
constexpr QSize window_size(375, 468);
constexpr int menu_bar = 22;
constexpr QPoint created(214, 34);
constexpr int titles = title_bar_room + menu_bar;  // kept above a screen's bottom edge

const std::vector<QRect> one{{0, 0, 1024, 768}};
const std::vector<QRect> side_by_side{{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}};
// The second screen's top is at y = 300, so the created height of 34 lies above it and cannot
// bring a window back there.
const std::vector<QRect> second_lower{{0, 0, 1280, 1024}, {1280, 300, 1280, 1024}};

struct place_case {
  const char* what;
  // Points at one of the layouts above, which must outlive the table.
  const std::vector<QRect>* screens;
  QPoint asked;
  QPoint opens;
};

TEST(reachable_place, stored_places_on_screen_layouts) {
  // x and y are judged apart: {6667, 200} loses only its x. A grip is a third of the width, 375 /
  // 3 = 125 px: at x = -250 the window keeps 125 px and stands, at -251 it keeps 124 and moves in
  // to 0. With no pixel left on a screen, as at -375, the created coordinate is used instead.
  const place_case cases[] = {
      {"10 px off the left edge (StartX = -150)", &one, {-10, 100}, {-10, 100}},
      {"6 px above the top (StartY = -90)", &one, {100, -6}, {100, -6}},
      {"the most above the top that keeps a grip", &one, {100, -top_overhang}, {100, -top_overhang}},
      {"a pixel more above the top: in to the edge", &one, {100, -top_overhang - 1}, {100, 0}},
      {"far to the right (StartX = 100000)", &one, {6667, 200}, {created.x(), 200}},
      {"exactly one width off the left", &one, {-375, 100}, {created.x(), 100}},
      {"one pixel of it on the left", &one, {-374, 100}, {0, 100}},
      {"a third of its width on the left", &one, {-250, 100}, {-250, 100}},
      {"a pixel less than a third on the left", &one, {-251, 100}, {0, 100}},
      {"a third of its width on the right", &one, {1024 - 125, 100}, {1024 - 125, 100}},
      {"a pixel less than a third on the right", &one, {1024 - 124, 100}, {1024 - 375, 100}},
      {"title and menu bars just above the bottom", &one, {100, 768 - titles}, {100, 768 - titles}},
      {"a pixel lower", &one, {100, 768 - titles + 1}, {100, 768 - titles}},
      {"wholly below", &one, {100, 768}, {100, created.y()}},
      {"wholly off both ways", &one, {-5000, -5000}, created},
      {"across the two screens' border", &side_by_side, {1200, -6}, {1200, -6}},
      {"above the top of the second screen", &side_by_side, {1500, -6}, {1500, -6}},
      {"far above the second screen", &side_by_side, {1500, -600}, {1500, created.y()}},
      {"partly above the second screen", &side_by_side, {1500, -300}, {1500, 0}},
      {"right of the second screen: back to the created place", &side_by_side, {6000, 100}, {created.x(), 100}},
      {"a pixel left of the second screen's right edge", &side_by_side, {2559, 500}, {2560 - 375, 500}},
      {"a pixel too low on the second screen", &side_by_side, {1500, 1024 - titles + 1}, {1500, 1024 - titles}},
      {"the lower second screen, within its grip", &second_lower, {1500, 290}, {1500, 290}},
      {"the lower second screen, above it", &second_lower, {1500, 200}, {1500, 300}},
      {"the lower second screen, wholly above it: the created height is off it", &second_lower,
       {2000, -1000}, {2000, 300}},
  };
  for (const place_case& c : cases) {
    EXPECT_EQ(reachable_place(c.asked, window_size, menu_bar, created, *c.screens), c.opens) << c.what;
  }
}

TEST(reachable_place, with_no_screen_the_place_stands) {
  // With an empty list nothing is taken from `created`, though -5000 would be replaced on the
  // layouts above.
  EXPECT_EQ(reachable_place({-5000, 7}, window_size, menu_bar, created, {}), QPoint(-5000, 7));
}

}  // namespace
}  // namespace zanbo
