// The place a score earns and the shift that makes room for it, without any window.
#include <gtest/gtest.h>

#include <vector>

#include "records/place_search.h"
#include "tables.h"

namespace zanbo {
namespace {

using test::table_of;

TEST(place_search, first_from_the_top_with_strictly_fewer_points) {
  const struct {
    const char* what;
    std::vector<int16> points;
    // Places count from 0 at the top, and -1 means that no entry has fewer points than the score.
    int16 score, place;
  } cases[] = {
      {"zero in a table of zeros", {}, 0, -1},
      {"below zero in a table of zeros", {}, -3, -1},
      {"one in a table of zeros", {}, 1, 0},
      {"a tie stays above", {500, 300, 300, 100}, 300, 3},
      {"beats only the last", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 2}, 5, 14},
      {"beats nothing", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 9, -1},
      {"unsorted table: the first lower entry decides", {5, 1, 8}, 4, 1},
      {"negative entries", {0, -10}, -5, 1},
      {"signed comparison", {-32768}, 32767, 0},
  };
  // Places a case does not list hold 0 points, so with {} a score of 1 gets place 0 while 0 gets
  // -1. In {500, 300, 300, 100} a score of 300 passes both equal entries and stops at 100, place
  // 3.
  for (const auto& c : cases) EXPECT_EQ(place_search(table_of(c.points).winners, c.score), c.place) << c.what;
}

TEST(enter_result, moves_the_rest_down_from_the_place_and_loses_the_last) {
  const std::vector<int16> points = {500, 300, 300, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 5, 1};
  winners_table table = table_of(points);
  enter_result(table, 3, 300);
  EXPECT_TRUE(table.winners_dirty);
  EXPECT_EQ(table.winners[3].points, 300);
  // The new entry starts as twenty blanks, since enter_result takes no name; it must not keep the
  // name of the entry it displaced.
  EXPECT_EQ(table.winners[3].name, QString(20, QChar(u' ')));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(table.winners[k].name, fitted_name(QStringLiteral("p%1").arg(k)));
  // Each name carries its old index, so points and name must move together: 100 and "p3" go from 3
  // to 4, and the final 1 with "p14" drops out.
  for (int k = 4; k < 15; ++k) {
    EXPECT_EQ(table.winners[k].points, points[k - 1]) << k;
    EXPECT_EQ(table.winners[k].name, fitted_name(QStringLiteral("p%1").arg(k - 1))) << k;
  }
}

TEST(enter_result, last_place_is_replaced_and_nothing_moves) {
  const std::vector<int16> points = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 2};
  winners_table table = table_of(points);
  enter_result(table, 14, 5);
  EXPECT_EQ(table.winners[14].points, 5);
  EXPECT_EQ(table.winners[14].name, QString(20, QChar(u' ')));
  // The neighbour above must stay untouched when there is nothing below to shift.
  EXPECT_EQ(table.winners[13].name, fitted_name(QStringLiteral("p13")));
}

}  // namespace
}  // namespace zanbo
