// What the rules tell of a turn as it happens: the reports a screen reader's notice is made from.
#include <gtest/gtest.h>

#include <vector>

#include "fakes.h"

namespace zanbo::testing {
namespace {

using happened = what_happened::kind;

// Plays turns through g and checks which reports reach scr.reports, in what order and with what
// content. kinds() reduces the list to its events where the sequence matters, and single reports
// are then read by index, so an extra report shifts the later ones. A turn with a removal reports
// turn_over only after the last frame. Tests that start from a selection or an earlier move clear
// the reports first when those would get in the way.
class report_test : public game_fixture {
 protected:
  std::vector<happened> kinds() const {
    std::vector<happened> out;
    for (const told& t : scr.reports) out.push_back(t.what);
    return out;
  }
};

TEST_F(report_test, selection_and_a_refused_move) {
  put({0, 10}, red);
  put({1, 9}, blue);  // cell 0 is walled in
  press(10);
  press(0);
  press(40);  // no path from 0
  press(0);   // the selected ball again: nothing to tell
  press(40);
  // Each press is a turn that says it is over, even one that changes nothing.
  EXPECT_EQ(scr.reports, (std::vector<told>{{happened::selected, 10},
                                            {happened::turn_over},
                                            {happened::let_go, 10},
                                            {happened::selected, 0},
                                            {happened::turn_over},
                                            {happened::refused, 40, 0},
                                            {happened::turn_over},
                                            {happened::turn_over},
                                            {happened::refused, 40, 0},
                                            {happened::turn_over}}));
}

TEST_F(report_test, a_move_that_completes_a_run_tells_its_cells_colour_and_points_then_its_end) {
  put({36, 37, 38, 39}, red);
  put({0}, red);
  st.score = 3;
  press(0);
  scr.reports.clear();
  // Called directly to leave the removal pending, so the reports can be checked once before its
  // frames play and once after.
  g.field_MouseDown(40);
  // Over only after the removal's last frame.
  EXPECT_EQ(kinds(), (std::vector<happened>{happened::moved, happened::score, happened::removed}));
  play_removals();
  EXPECT_EQ(kinds(), (std::vector<happened>{happened::moved, happened::score, happened::removed, happened::vanished,
                                            happened::turn_over}));
  EXPECT_EQ(scr.reports[0], (told{happened::moved, 40, 0, red}));
  // The score report carries the new total, 3 + 5 = 8, while the removal report below carries just
  // the 5 points gained.
  EXPECT_EQ(scr.reports[1].value, 8);
  const told removed = scr.reports[2];
  EXPECT_EQ(removed.cell, 40) << "the run's centre";
  EXPECT_EQ(removed.colour, red);
  EXPECT_EQ(removed.value, 5);
  // The comparison depends on order: the neighbours leftwards from 40 come first, and the cell
  // that completed the run comes last.
  EXPECT_EQ(removed.cells, (std::vector<int>{39, 38, 37, 36, 40}));
  EXPECT_EQ(scr.reports[3].cells, removed.cells) << "the cells that now show empty tiles";
}

TEST_F(report_test, a_score_at_its_top_is_not_told_again) {
  put({36, 37, 38, 39}, red);
  put({0}, red);
  // This is the largest value an int16 score can hold, so the five points have no room.
  st.score = 32767;
  move(0, 40);
  EXPECT_TRUE(scr.reports_of(happened::score).empty());
  // Stops the test if there is no such report, since the next line reads element 0.
  ASSERT_EQ(scr.reports_of(happened::removed).size(), 1u);
  EXPECT_EQ(scr.reports_of(happened::removed)[0].value, 0) << "no points where the score cannot grow";
}

TEST_F(report_test, new_balls_land_one_by_one_each_with_the_colours_announced_after_it) {
  put({0, 1, 2, 3}, red);  // slot 0 is red and lands on 4: its run goes without points
  put({80}, blue);
  st.next_balls = {red, green, blue};
  script_ball(4, 6);
  script_ball(50, 6);
  script_ball(60, 6);
  move(80, 79);
  // The first two entries belong to the press that selects the ball at 80, which puts the first
  // landing at index 3 and the last colours at index 10.
  EXPECT_EQ(kinds(), (std::vector<happened>{happened::selected, happened::turn_over, happened::moved, happened::landed,
                                            happened::removed, happened::vanished, happened::next_colours,
                                            happened::landed, happened::next_colours, happened::landed,
                                            happened::next_colours, happened::turn_over}));
  // The second number is the cell a ball came from, as in a moved report; a new ball came from
  // none, hence -1.
  EXPECT_EQ(scr.reports[3], (told{happened::landed, 4, -1, red}));
  EXPECT_EQ(scr.reports[4].value, 0);
  EXPECT_EQ(scr.reports[4].cell, 4);
  EXPECT_EQ(scr.reports[4].cells.size(), 5u);
  // By the third report each slot has been redrawn as 6.
  EXPECT_EQ(scr.reports[10].next, (std::array<cell_value, next_count>{6, 6, 6}));
}

TEST_F(report_test, the_end_of_a_game_and_a_press_on_its_board) {
  put({0}, red);
  g.fingame();
  press(0);
  // One turn_over comes from fingame and one from the press, which selects nothing on the ended
  // board.
  EXPECT_EQ(kinds(), (std::vector<happened>{happened::turn_over, happened::turn_over}));
  EXPECT_EQ(scr.count(call::game_end), 1);
}

TEST_F(report_test, undo_and_new_game_tell_the_position_they_leave) {
  put({0}, red);
  script_ball(10, 1);
  script_ball(20, 1);
  script_ball(30, 1);
  // Completes no run and brings three balls, leaving a turn to take back.
  move(0, 1);
  scr.reports.clear();
  g.undo_proc();
  ASSERT_EQ(kinds(), (std::vector<happened>{happened::score, happened::undone, happened::next_colours,
                                            happened::turn_over}));
  // Nothing left to take back: it only says so.
  scr.reports.clear();
  // The log is emptied as well, to show that a refused undo also makes no screen call.
  scr.log.clear();
  g.undo_proc();
  EXPECT_EQ(kinds(), (std::vector<happened>{happened::undo_refused}));
  EXPECT_EQ(scr.log, std::vector<call>{});
  scr.reports.clear();
  // Five different colours on cells 0 to 4 fill a stretch of the top row without making a run or a
  // discard.
  rnd.add({colour_u(1), cell_u(0), colour_u(2), cell_u(1), colour_u(3), cell_u(2), colour_u(4), cell_u(3),
           colour_u(5), cell_u(4), colour_u(6), colour_u(7), colour_u(1)});
  g.newgame();
  // There is one landing per ball but a single next_colours for all three slots, unlike a move,
  // which reports the colours after each landing.
  EXPECT_EQ(kinds(), (std::vector<happened>{happened::new_game, happened::landed, happened::landed, happened::landed,
                                            happened::landed, happened::landed, happened::next_colours,
                                            happened::score, happened::turn_over}));
}

}  // namespace
}  // namespace zanbo::testing
