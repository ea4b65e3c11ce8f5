// Runs of five or more through the arrival cell: what is removed, in what order, and what it scores.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "fakes.h"
#include "rules/number_text.h"

namespace zanbo::testing {
namespace {

using ::testing::ElementsAreArray;

// Checks was_removed by laying out a board with the arriving ball already in place, calling it
// once for that cell, then comparing the cell list, score, counters and the calls logged by the
// fake screen. Tests write the game's state through st, read it back through g, and look in scr
// for frames, waits and texts. The derived fixtures add tables of parameters for points, shapes
// and score texts. The arrival belongs to each axis it lies on but is listed and counted once, at
// the end of the list.
class runs : public game_fixture {
 protected:
  std::vector<int> removed() const {
    // Slot 0 is skipped because the found cells sit in slots 1 to cell_list_top. A top of 0
    // therefore gives an empty vector.
    return {g.cell_list().begin() + 1, g.cell_list().begin() + 1 + g.cell_list_top()};
  }
  // The cells the animation played its frames on, once each, in the order of the first frame.
  std::vector<int> animated() const {
    std::vector<int> out;
    const auto frames = scr.only(call::frame);
    // Each cell gets three frames and a frame is played on all the cells before the next begins,
    // so the first third of the calls names each cell once.
    for (std::size_t k = 0; k < frames.size() / 3; ++k) out.push_back(frames[k].a);
    return out;
  }
};

// Red arrives at 40 with 38..42 red across, and 22, 31, 49 red down; 13 and 58 are other colours.
board_t crossing() {
  // Cells are numbered row by row, nine to a row. The red column 22, 31, 40, 49 is one short of
  // five, so changing a single cell decides the outcome: 58 made red gives two crossing runs,
  // while 38 made green leaves none.
  return board_from({
    ".........",
    "....2....",
    "....1....",
    "....1....",
    "..11111..",
    "....1....",
    "....3....",
    ".........",
    ".........",
  });
}

// The four reds down share the arrival with the row but do not qualify by themselves, so they must
// stay. Each axis has to reach five on its own.
TEST_F(runs, five_across_with_three_down_removes_the_row_only) {
  set_board(crossing());
  EXPECT_TRUE(was_removed(40, award_points));
  EXPECT_THAT(removed(), ElementsAreArray({39, 38, 41, 42, 40}));
  EXPECT_EQ(g.score(), 5);
  EXPECT_EQ(g.ball_count(), 3 + 2);  // 22, 31, 49 and the two others
  EXPECT_EQ(g.removed_color(), red);
  for (int k : {38, 39, 40, 41, 42}) EXPECT_EQ(g.board()[k], 0);
  for (int k : {22, 31, 49}) EXPECT_EQ(g.board()[k], red);
}

TEST_F(runs, crossing_runs_list_the_across_cells_then_the_down_cells_then_the_arrival) {
  set_board(crossing());
  // Replaces the other colour below 49, which makes the column 22, 31, 40, 49, 58 a run of five.
  // Four cells across, four down and the shared arrival make 9 balls, worth 2 * 9 - 5 = 13.
  put({58}, red);
  EXPECT_TRUE(was_removed(40, award_points));
  EXPECT_THAT(removed(), ElementsAreArray({39, 38, 41, 42, 31, 22, 49, 58, 40}));
  EXPECT_EQ(g.score(), 13);
  EXPECT_EQ(g.board()[13], green);
}

TEST_F(runs, removal_plays_three_frames_on_exactly_the_removed_cells_then_clears_removing) {
  set_board(crossing());
  EXPECT_TRUE(was_removed(40, no_points));
  EXPECT_EQ(scr.count(call::wait), 1);
  // The list has to outlive the removal, since it is read here after the frames are over.
  EXPECT_THAT(animated(), ElementsAreArray(removed()));
  const auto frames = scr.only(call::frame);
  // Five cells times three frames. This is an ASSERT because the indexes below would run past the
  // end of a shorter log; 0, 5 and 10 are where each frame starts.
  ASSERT_EQ(frames.size(), 15u);
  EXPECT_EQ(frames[0].b, medium_ball(red));
  EXPECT_EQ(frames[5].b, small_ball(red));
  EXPECT_EQ(frames[10].b, empty_tile);
  EXPECT_FALSE(g.removing());
  // The rules leave the pictures of the removed cells to the animation.
  EXPECT_EQ(scr.count(call::cell), 0);
}

// Runs through the centre, given as the length of the run on each axis (1 for none).
struct points_case {
  int across, down, diagonal, anti_diagonal;
  // The balls expected to go, with the arrival counted once, and the points they add.
  int n, points;
};

class runs_points : public runs, public ::testing::WithParamInterface<points_case> {};

TEST_P(runs_points, score_rises_by_twice_the_balls_less_five) {
  const points_case& c = GetParam();
  // Fill each axis from the centre outwards, up to four cells on the first side, the rest on the second.
  const int steps[4] = {1, 9, 10, 8};
  const int lengths[4] = {c.across, c.down, c.diagonal, c.anti_diagonal};
  put({40}, cyan);
  for (int a = 0; a < 4; ++a) {
    // The centre is already placed, so a length of 1 adds nothing. Length 6 across puts balls on
    // 39, 38, 37, 36 and then 41. Nine is the longest that fits, with four cells on each side of
    // 40.
    for (int k = 1; k < lengths[a]; ++k) {
      const int cell = k <= 4 ? 40 - k * steps[a] : 40 + (k - 4) * steps[a];
      put({cell}, cyan);
    }
  }
  const int before = g.ball_count();
  // Starting from 100 shows that the points are added to the score instead of replacing it.
  st.score = 100;
  EXPECT_TRUE(was_removed(40, award_points));
  EXPECT_EQ(g.cell_list_top(), c.n);
  EXPECT_EQ(g.cell_list()[c.n], 40);
  EXPECT_EQ(g.score(), 100 + c.points);
  EXPECT_EQ(g.ball_count(), before - c.n);
  // Counts the balls on the board itself, so a ball_count that drifted from the cells would show
  // up.
  EXPECT_EQ(balls_on(g.board()), before - c.n);
  EXPECT_EQ(scr.texts(), std::vector<std::string>{number_text(100 + c.points)});
}

// Two runs of 5 and 6 share the centre: 4 + 5 + 1 = 10 balls, so 15 points. In the row 5, 4, 1, 1
// the axis of four adds nothing and only 5 balls go.
INSTANTIATE_TEST_SUITE_P(table, runs_points,
                         ::testing::Values(points_case{5, 1, 1, 1, 5, 5}, points_case{6, 1, 1, 1, 6, 7},
                                           points_case{7, 1, 1, 1, 7, 9}, points_case{8, 1, 1, 1, 8, 11},
                                           points_case{9, 1, 1, 1, 9, 13}, points_case{1, 9, 1, 1, 9, 13},
                                           points_case{1, 1, 9, 1, 9, 13}, points_case{1, 1, 1, 9, 9, 13},
                                           points_case{5, 5, 1, 1, 9, 13}, points_case{5, 6, 1, 1, 10, 15},
                                           points_case{6, 6, 1, 1, 11, 17}, points_case{1, 5, 1, 7, 11, 17},
                                           points_case{5, 5, 5, 1, 13, 21}, points_case{5, 5, 5, 5, 17, 29},
                                           points_case{5, 4, 1, 1, 5, 5}, points_case{9, 9, 9, 9, 33, 61}));

TEST_F(runs, whole_centre_star_removes_thirty_three_balls) {
  // Four lines of nine share the centre, so the star has 4 * 9 - 3 = 33 cells and scores 2 * 33 -
  // 5 = 61.
  for (int k = 0; k < cells; ++k)
    if (row_of(k) == 4 || column_of(k) == 4 || row_of(k) == column_of(k) || row_of(k) + column_of(k) == 8)
      put({k}, yellow);
  put({0 + 1}, red);  // a stranger beside the star stays
  ASSERT_EQ(g.ball_count(), 34);
  EXPECT_TRUE(was_removed(40, award_points));
  EXPECT_EQ(g.cell_list_top(), 33);
  EXPECT_EQ(g.score(), 61);
  EXPECT_EQ(g.ball_count(), 1);
  EXPECT_EQ(g.board()[1], red);
  EXPECT_EQ(scr.texts(), std::vector<std::string>{" 61"});
}

// Arrivals whose listed cells are the only ones removed, nearest first on each side.
struct shape_case {
  const char* name;
  std::vector<int> same;  // other balls of the arrival's colour
  int arrival;
  std::vector<int> expected;  // cell_list after the call; empty when nothing is removed
};

class runs_shapes : public runs, public ::testing::WithParamInterface<shape_case> {};

// The order within an expected list matters: left before right, up before down, and down-left
// before up-right on the second diagonal.
TEST_P(runs_shapes, removes_what_the_axes_find) {
  const shape_case& c = GetParam();
  put({c.arrival}, magenta);
  for (int k : c.same) put({k}, magenta);
  const board_t before = g.board();
  const bool removed_any = was_removed(static_cast<int16>(c.arrival), award_points) != 0;
  EXPECT_EQ(removed_any, !c.expected.empty());
  EXPECT_THAT(removed(), ElementsAreArray(c.expected));
  if (c.expected.empty()) {
    EXPECT_EQ(g.board(), before);
    EXPECT_TRUE(scr.log.empty()) << "nothing removed: no wait, no text";
  }
}

// The wrap cases place balls whose cell numbers continue the step across an edge. For arrival 18
// at column 0, the cells 28, 38 and 48 make four, and 8 is also ten away but lies at column 8, so
// it must not become the fifth. The diagonal 3, 11, 19, 27 has only four cells and can never hold
// a run.
INSTANTIATE_TEST_SUITE_P(
    shapes, runs_shapes,
    ::testing::Values(
        shape_case{"gap_filled_in_the_middle", {0, 1, 3, 4}, 2, {1, 0, 3, 4, 2}},
        shape_case{"run_ending_at_the_right_edge", {4, 5, 6, 7, 9, 10}, 8, {7, 6, 5, 4, 8}},
        shape_case{"run_starting_at_the_left_edge", {19, 20, 21, 22, 17, 16}, 18, {19, 20, 21, 22, 18}},
        shape_case{"row_does_not_continue_into_the_next_row", {19, 20, 15, 16, 17}, 18, {}},
        shape_case{"first_diagonal_does_not_wrap_at_column_0", {8, 28, 38, 48}, 18, {}},
        shape_case{"second_diagonal_does_not_wrap_at_column_8", {18, 34, 42, 50}, 26, {}},
        // Down and left from column 1: one step to column 0, then no further into the row above's end.
        shape_case{"second_diagonal_does_not_wrap_at_column_0", {9, 17, 25, 33}, 1, {}},
        shape_case{"first_diagonal_from_the_corner", {0, 10, 20, 30}, 40, {30, 20, 10, 0, 40}},
        shape_case{"second_diagonal_up_and_right", {8, 16, 24, 32}, 40, {32, 24, 16, 8, 40}},
        shape_case{"second_diagonal_down_and_left_first", {72, 64, 56, 48, 32}, 40, {48, 56, 64, 72, 32, 40}},
        shape_case{"column_down_to_the_bottom", {44, 53, 62, 71}, 80, {71, 62, 53, 44, 80}},
        shape_case{"run_of_four_across", {37, 38, 39}, 40, {}},
        shape_case{"four_cell_corner_diagonal", {3, 19, 27}, 11, {}}),
    [](const auto& p) { return std::string(p.param.name); });

// The green ball at 39 cuts the row, leaving the arrival with only 41 and 42 beside it. Six reds
// in one row are not enough unless they touch.
TEST_F(runs, other_colours_break_a_run) {
  set_board({
      ".........",
      ".........",
      ".........",
      ".........",
      "1112111..",
      ".........",
      ".........",
      ".........",
      ".........",
  });
  EXPECT_FALSE(was_removed(40, award_points));
}

TEST_F(runs, nothing_found_leaves_every_value_alone) {
  set_board(crossing());
  // These values differ from what a removal would leave, so an unwanted write shows. Only
  // cell_list_top is expected to change, from 7 to 0.
  st.removed_color = blue;
  st.removing = flag_true;  // untouched, whatever it was
  st.cell_list_top = 7;
  // Shortens the row to 39..42, so both axes through 40 now hold four. A ball is swapped for
  // another, so ball_count still agrees with the board.
  st.board[38] = green;
  const board_t before = g.board();
  EXPECT_FALSE(was_removed(40, award_points));
  EXPECT_EQ(g.cell_list_top(), 0);
  EXPECT_EQ(g.board(), before);
  EXPECT_EQ(g.removed_color(), blue);
  EXPECT_TRUE(g.removing());
  EXPECT_EQ(g.ball_count(), balls_on(before));
  EXPECT_EQ(g.score(), 0);
  EXPECT_TRUE(scr.log.empty());
}

// Without points the removal still waits once for its frames and lowers ball_count.
TEST_F(runs, without_points_the_balls_go_but_score_and_text_stay) {
  set_board(crossing());
  st.score = 12;
  EXPECT_TRUE(was_removed(40, no_points));
  EXPECT_EQ(g.score(), 12);
  EXPECT_EQ(g.ball_count(), 3 + 2);
  EXPECT_TRUE(scr.texts().empty());
  EXPECT_EQ(scr.count(call::wait), 1);
}

struct text_case {
  int16 before;
  int16 after;
  const char* text;
};

class runs_score_text : public runs, public ::testing::WithParamInterface<text_case> {};

TEST_P(runs_score_text, shows_the_score_after_a_blank_and_stops_at_the_largest) {
  set_board(crossing());
  st.score = GetParam().before;
  EXPECT_TRUE(was_removed(40, award_points));
  EXPECT_EQ(g.score(), GetParam().after);
  EXPECT_EQ(scr.texts(), std::vector<std::string>{GetParam().text});
}

// A removal of five adds 5, so 32762 lands exactly on 32767, while 32763 would pass the int16
// limit and is held there. At the limit the text is still written again.
INSTANTIATE_TEST_SUITE_P(texts, runs_score_text,
                         ::testing::Values(text_case{0, 5, " 5"}, text_case{12, 17, " 17"},
                                           text_case{32762, 32767, " 32767"}, text_case{32763, 32767, " 32767"},
                                           text_case{32767, 32767, " 32767"}));

// The first character is the sign's place, which is blank for zero and positive numbers.
TEST_F(runs, number_text_puts_a_blank_or_a_minus_in_front) {
  EXPECT_EQ(number_text(0), " 0");
  EXPECT_EQ(number_text(61), " 61");
  EXPECT_EQ(number_text(-3), "-3");
  EXPECT_EQ(number_text(32767), " 32767");
}

}  // namespace
}  // namespace zanbo::testing
