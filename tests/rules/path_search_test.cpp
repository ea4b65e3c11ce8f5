// The walk between the selected ball and the pressed cell: its answer, its route, and what it leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fakes.h"

namespace zanbo::testing {
namespace {

using ::testing::ElementsAreArray;

constexpr int16 untouched = 99;  // what cell_list holds where the walk never pushed

class path_search : public game_fixture {
 protected:
  path_search() { st.cell_list.fill(untouched); }

  // Runs the walk and checks what every call must leave behind, whatever its answer.
  bool walk(int from, int to) {
    const board_t before = g.board();
    const bool found = g.found_path(static_cast<int16>(from), static_cast<int16>(to)) != 0;
    EXPECT_EQ(g.cell_list_top(), 0);
    EXPECT_EQ(g.board(), before) << "the walk must wipe its marks and touch nothing else";
    EXPECT_TRUE(scr.log.empty()) << "the walk draws nothing";
    return found;
  }
  std::vector<int16> pushed() const {
    std::vector<int16> codes;
    for (int k = 1; k <= 80 && g.cell_list()[k] != untouched; ++k) codes.push_back(g.cell_list()[k]);
    return codes;
  }
};

constexpr int16 L = 0, U = 1, R = 2, D = 3;

struct route_case {
  const char* name;
  int from, to;
  std::vector<int> walls;  // other balls on the board
  bool found;
  std::vector<int16> codes;  // every step the walk pushed, in order
};

class path_routes : public path_search, public ::testing::WithParamInterface<route_case> {};

TEST_P(path_routes, follows_the_preference_order_and_leaves_its_steps_in_cell_list) {
  const route_case& c = GetParam();
  put({c.from}, red);
  for (int w : c.walls) put({w}, blue);
  EXPECT_EQ(walk(c.from, c.to), c.found);
  EXPECT_THAT(pushed(), ElementsAreArray(c.codes));
}

INSTANTIATE_TEST_SUITE_P(
    routes, path_routes,
    ::testing::Values(
        route_case{"straight_right_on_an_empty_board", 40, 44, {}, true, {R, R, R, R}},
        route_case{"around_one_wall", 0, 2, {1}, true, {D, R, R, U}},
        route_case{"fifteen_steps_where_three_would_do", 29, 10, {19}, true,
                   {L, D, D, D, D, D, L, U, U, U, U, U, U, U, R}},
        route_case{"neighbour_in_a_preferred_direction", 40, 41, {}, true, {R}},
        // Columns are compared first; on the target's own row down comes before up.
        route_case{"left_and_above", 40, 30, {}, true, {L, U}},
        route_case{"left_same_row", 40, 38, {}, true, {L, L}},
        route_case{"left_and_below", 40, 48, {}, true, {L, D}},
        route_case{"right_and_above", 40, 32, {}, true, {R, U}},
        route_case{"right_and_below", 40, 50, {}, true, {R, D}},
        route_case{"same_column_above", 40, 22, {}, true, {U, U}},
        route_case{"same_column_below", 40, 58, {}, true, {D, D}},
        route_case{"start_is_the_target", 40, 40, {}, true, {}},
        route_case{"start_boxed_in", 40, 44, {31, 39, 41, 49}, false, {}},
        route_case{"corner_start_boxed_in", 80, 0, {71, 79}, false, {}},
        // A cell in column 0 has no left neighbour: cell 8 of the row above is not one.
        route_case{"no_wrap_from_column_0_to_column_8", 9, 8, {0, 10, 18}, false, {}},
        route_case{"no_wrap_from_column_8_to_column_0", 8, 9, {7, 17}, false, {}},
        route_case{"top_row_boxed_in", 4, 0, {3, 5, 13}, false, {}},
        route_case{"bottom_row_boxed_in", 76, 0, {75, 77, 67}, false, {}}),
    [](const auto& p) { return std::string(p.param.name); });

// When the preferred directions are blocked the walk takes the next open one of the row's order.
struct first_step_case {
  const char* name;
  int to;
  std::vector<int> walls;
  int16 first;
};

class path_first_step : public path_search, public ::testing::WithParamInterface<first_step_case> {};

TEST_P(path_first_step, takes_the_first_open_direction_in_order) {
  const first_step_case& c = GetParam();
  put({40}, red);
  for (int w : c.walls) put({w}, blue);
  EXPECT_TRUE(walk(40, c.to));
  EXPECT_EQ(g.cell_list()[1], c.first);
}

INSTANTIATE_TEST_SUITE_P(
    blocked, path_first_step,
    ::testing::Values(first_step_case{"left_above_second_is_up", 30, {39}, U},
                      first_step_case{"left_above_third_is_right", 30, {39, 31}, R},
                      first_step_case{"left_above_fourth_is_down", 30, {39, 31, 41}, D},
                      first_step_case{"left_level_second_is_down", 38, {39}, D},
                      first_step_case{"left_level_third_is_right", 38, {39, 49}, R},
                      first_step_case{"left_level_fourth_is_up", 38, {39, 49, 41}, U},
                      first_step_case{"left_below_second_is_down", 48, {39}, D},
                      first_step_case{"left_below_third_is_right", 48, {39, 49}, R},
                      first_step_case{"left_below_fourth_is_up", 48, {39, 49, 41}, U},
                      first_step_case{"right_above_second_is_up", 32, {41}, U},
                      first_step_case{"right_above_third_is_left", 32, {41, 31}, L},
                      first_step_case{"right_above_fourth_is_down", 32, {41, 31, 39}, D},
                      first_step_case{"right_level_second_is_down", 42, {41}, D},
                      first_step_case{"right_level_third_is_left", 42, {41, 49}, L},
                      first_step_case{"right_level_fourth_is_up", 42, {41, 49, 39}, U},
                      first_step_case{"right_below_second_is_down", 50, {41}, D},
                      first_step_case{"right_below_third_is_left", 50, {41, 49}, L},
                      first_step_case{"right_below_fourth_is_up", 50, {41, 49, 39}, U},
                      first_step_case{"same_above_second_is_down", 22, {31}, D},
                      first_step_case{"same_above_third_is_left", 22, {31, 49}, L},
                      first_step_case{"same_above_fourth_is_right", 22, {31, 49, 39}, R},
                      first_step_case{"same_below_second_is_up", 58, {49}, U},
                      first_step_case{"same_column_then_left_before_right", 58, {49, 31}, L},
                      first_step_case{"same_column_right_last", 58, {49, 31, 39}, R}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(path_search, target_holding_a_ball_is_never_reached) {
  put({40}, red);
  put({41}, green);
  EXPECT_FALSE(walk(40, 41));
}

// Only row 4 and a spur up from its middle are open; the target, 80, is walled off. The walk runs right
// to the row's end, backs out to 40, then climbs the spur (its codes overwrite the stack from entry 5),
// and right again on row 2: every open cell entered once before it gives up.
TEST_F(path_search, walled_off_target_fails_after_visiting_every_reachable_cell) {
  set_board({"111111111",
             "111111111",
             "1111...11",
             "1111.1111",
             "1........",
             "111111111",
             "111111111",
             "111111111",
             "11111111."});
  EXPECT_FALSE(walk(36, 80));
  EXPECT_THAT(pushed(), ElementsAreArray(std::vector<int16>{R, R, R, R, U, U, R, R}));
}

TEST_F(path_search, agrees_with_plain_reachability_on_random_boards) {
  std::mt19937 gen(20240611);
  for (int trial = 0; trial < 3000; ++trial) {
    const int density = static_cast<int>(gen() % 70);  // percent of cells holding a ball
    board_t b{};
    for (auto& v : b) v = static_cast<int>(gen() % 100) < density ? static_cast<cell_value>(gen() % 7 + 1) : 0;
    const int from = static_cast<int>(gen() % cells);
    int to = static_cast<int>(gen() % cells);
    b[from] = red;
    if (to != from) b[to] = 0;
    set_board(b);
    ASSERT_EQ(walk(from, to), reachable(b, from, to)) << "trial " << trial << " from " << from << " to " << to;
  }
}

}  // namespace
}  // namespace zanbo::testing
