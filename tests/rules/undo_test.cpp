// Taking back the last move: what comes back, what is redrawn, and when it is refused.
#include <gtest/gtest.h>

#include <vector>

#include "fakes.h"

namespace zanbo::testing {
namespace {

// Plays a move through presses, takes it back with undo_proc, and compares board, score, next
// balls and ball count with a copy made beforehand. Most checks on the screen read the fake's log,
// so tests that look at the undo's own drawing clear it just before the call. One test builds the
// snapshot by hand, and another calls undo from inside the removal's wait.
class undo : public game_fixture {
 protected:
  // The whole board and the three slots are redrawn from the restored state, in order.
  void expect_redrawn() const {
    std::vector<call> expected;
    for (int k = 0; k < cells; ++k) expected.push_back({call::cell, k, large_ball(g.board()[k])});
    for (int s = 0; s < 3; ++s) expected.push_back({call::next, s, large_ball(g.next_balls()[s])});
    std::vector<call> shown;
    // Texts, sounds and menu calls are filtered out. What remains must match exactly, so a
    // missing, repeated or misplaced drawing fails: 81 cells first, then 3 slots.
    for (const call& c : scr.log)
      if (c.what == call::cell || c.what == call::next) shown.push_back(c);
    EXPECT_EQ(shown, expected);
  }
};

TEST_F(undo, after_a_run_brings_back_the_removed_balls_and_the_old_score) {
  put({36, 37, 38, 39}, red);
  put({0}, red);
  st.score = 21;
  const board_t before = g.board();
  press(0);
  // The ball from 0 completes 36..40, so five balls go and the score rises from 21 to 26.
  press(40);
  ASSERT_EQ(g.score(), 26);
  scr.log.clear();
  g.undo_proc();
  EXPECT_EQ(g.board(), before);
  EXPECT_EQ(g.score(), 21);
  EXPECT_EQ(g.ball_count(), 5);
  EXPECT_FALSE(g.undo_enabled());
  EXPECT_EQ(scr.texts(), std::vector<std::string>{" 21"});
  expect_redrawn();
  EXPECT_EQ(scr.count(call::play), 0);
  EXPECT_TRUE(invariants_hold(g));
}

TEST_F(undo, after_new_balls_takes_them_away_and_announces_the_old_colours) {
  put({0}, red);
  st.next_balls = {4, 5, 6};
  const board_t before = g.board();
  script_ball(10, 7);
  script_ball(20, 7);
  script_ball(30, 7);
  press(0);
  press(1);
  // The move makes no run, so three new balls join the one that moved: 1 + 3 = 4.
  ASSERT_EQ(g.ball_count(), 4);
  scr.log.clear();
  g.undo_proc();
  EXPECT_EQ(g.board(), before);
  EXPECT_EQ(g.next_balls(), (std::array<cell_value, 3>{4, 5, 6}));
  EXPECT_EQ(g.ball_count(), 1);
  EXPECT_EQ(scr.only(call::undo), (std::vector<call>{call{call::undo, 0}}));
  expect_redrawn();
  EXPECT_TRUE(invariants_hold(g));
}

TEST_F(undo, of_the_first_move_shows_the_score_with_a_blank) {
  for (int c = 1; c <= 5; ++c) rnd.add({colour_u(c), cell_u(c * 10)});
  rnd.add({colour_u(6), colour_u(7), colour_u(1)});
  g.newgame();
  const board_t start = g.board();
  script_ball(60, 2);
  script_ball(70, 2);
  script_ball(80, 2);
  press(10);
  press(11);
  g.undo_proc();
  EXPECT_EQ(g.board(), start);
  EXPECT_EQ(g.ball_count(), 5);
  EXPECT_EQ(g.next_balls(), (std::array<cell_value, 3>{6, 7, 1}));
  // The log is not cleared here, so it also holds the new game's "0", written without a blank. The
  // undo adds " 0", and the move between them writes no text.
  EXPECT_EQ(scr.texts(), (std::vector<std::string>{"0", " 0"}));
}

TEST_F(undo, drops_the_selection_and_shows_the_ball_at_rest) {
  put({40}, red);
  put({10}, green);
  // No move is played, so the snapshot is filled in by hand. Its count must agree with the two
  // balls on the board.
  st.undo_board = g.board();
  st.undo_count = 2;
  st.undo_next = g.next_balls();
  st.undo_enabled = true;  // as the move that took the snapshot leaves it
  press(40);
  st.blink_phase = flag_true;
  g.undo_proc();
  EXPECT_EQ(g.selected(), -1);
  EXPECT_FALSE(g.blink_phase());
  EXPECT_NE(std::find(scr.log.begin(), scr.log.end(), call{call::cell, 40, large_ball(red)}), scr.log.end());
}

TEST_F(undo, is_refused_while_a_removal_is_pending) {
  put({36, 37, 38, 39}, red);
  put({0}, red);
  press(0);
  board_t during{};
  // The callback runs during the wait inside press(40), when the five balls have left the board
  // and the 5 points are already counted.
  scr.during_wait = [this, &during] {
    during = g.board();
    g.undo_proc();
    EXPECT_EQ(g.board(), during) << "nothing comes back during the wait";
    EXPECT_TRUE(g.undo_enabled()) << "the item stays enabled";
    EXPECT_EQ(g.score(), 5);
  };
  press(40);
  // The board still equals the one seen during the wait, so the refused undo was not merely
  // postponed until the removal ended.
  EXPECT_EQ(g.board(), during);
  EXPECT_TRUE(g.undo_enabled());
  EXPECT_EQ(scr.only(call::undo), (std::vector<call>{call{call::undo, 1}}));
  EXPECT_EQ(scr.texts(), std::vector<std::string>{" 5"});
  // Once the removal is over, the same command works.
  g.undo_proc();
  EXPECT_EQ(g.board()[0], red);
  EXPECT_EQ(g.score(), 0);
}

}  // namespace
}  // namespace zanbo::testing
