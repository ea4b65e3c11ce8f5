// A press on the board: selection, the move, its removal or the three new balls, and the full board.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "fakes.h"

namespace zanbo::testing {
namespace {

using attempt_t = std::pair<int, int>;

// Drives the rules object g through board presses and checks its state against the screen calls
// logged in scr and the scripted random draws in rnd. A test lays out balls, scripts a cell and a
// next colour for each new ball, then presses a ball and its target. A move that completes a run
// scores and draws nothing; otherwise the three slots land in order until the board fills or
// something ends the turn. Tests of interruption hang a hook on scr.during_wait before the move,
// so it runs while a removal is pending.
class move_turn : public game_fixture {
 protected:
  // Everything a press may change, to show that a refused one changed nothing.
  struct state {
    board_t board, undo_board;
    std::array<cell_value, 3> next;
    int16 selected, score;
    flag16 blink_phase;
    std::uint8_t ball_count;
    bool undo_enabled;
    bool operator==(const state&) const = default;
  };
  // The values pair with the fields of state by position. Neighbours such as selected and score
  // share a type, so a swapped pair would still compile.
  state snapshot() const {
    return {g.board(), g.undo_board(), g.next_balls(), g.selected(), g.score(), g.blink_phase(), g.ball_count(), g.undo_enabled()};
  }
  // Gives the position of the first equal call. If there is none, the expectation fails without
  // stopping the test and the log's size is returned, which lies past every real index, so a later
  // greater-than check may still pass.
  std::size_t index_of(const call& c) const {
    const auto it = std::find(scr.log.begin(), scr.log.end(), c);
    EXPECT_NE(it, scr.log.end()) << "no call " << c;
    return static_cast<std::size_t>(it - scr.log.begin());
  }
};

TEST_F(move_turn, pressing_a_ball_selects_it) {
  put({40}, red);
  // Starts true so that the false expected below can only come from the press.
  st.blink_phase = flag_true;
  press(40);
  EXPECT_EQ(g.selected(), 40);
  EXPECT_FALSE(g.blink_phase());
  EXPECT_TRUE(scr.log.empty());
}

TEST_F(move_turn, pressing_the_selected_ball_again_keeps_its_blink_phase) {
  put({40}, red);
  press(40);
  st.blink_phase = flag_true;  // the clock has moved on meanwhile
  press(40);
  EXPECT_EQ(g.selected(), 40);
  EXPECT_TRUE(g.blink_phase());
  EXPECT_TRUE(scr.log.empty());
}

TEST_F(move_turn, pressing_another_ball_restores_the_first_and_selects_the_second) {
  put({40}, red);
  put({10}, cyan);
  press(40);
  st.blink_phase = flag_true;
  press(10);
  EXPECT_EQ(g.selected(), 10);
  EXPECT_FALSE(g.blink_phase());
  // The ball let go is drawn large again, whatever its blink last showed. The newly selected ball
  // gets no call from the press itself.
  EXPECT_EQ(scr.log, std::vector<call>{(call{call::cell, 40, large_ball(red)})});
}

TEST_F(move_turn, pressing_an_empty_cell_with_nothing_selected_does_nothing) {
  put({40}, red);
  const state before = snapshot();
  press(41);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(scr.log.empty());
  EXPECT_EQ(rnd.used(), 0u);
}

struct refused_case {
  const char* name;
  bool sound_on;
  std::vector<call> answer;
};

class move_turn_refused : public move_turn, public ::testing::WithParamInterface<refused_case> {};

TEST_P(move_turn_refused, unreachable_target_answers_and_changes_nothing) {
  put({0}, red);
  put({71, 79}, blue);  // 80 is walled off
  // Cell 5 is empty on the board, so a refused move that took a new snapshot would turn this green
  // into 0.
  st.undo_board[5] = green;  // a snapshot of an earlier move, to see it survive
  st.sound_on = GetParam().sound_on ? flag_true : flag_false;
  press(0);
  st.blink_phase = flag_true;
  // Taken after the first press, so the comparison also demands that cell 0 stays selected after
  // the refusal.
  const state before = snapshot();
  press(80);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(scr.log, GetParam().answer);
  EXPECT_EQ(rnd.used(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    sound, move_turn_refused,
    ::testing::Values(refused_case{"sound_on_plays_s4",
                                   true,
                                   {{call::play, static_cast<int>(sound::s4), static_cast<int>(play_mode::interrupting)}}},
                      refused_case{"sound_off_beeps", false, {{call::beep}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(move_turn, move_that_completes_a_run_scores_and_brings_no_new_balls) {
  // Four reds in row 4 wait for cell 40; the red at 0 has a free path to it and makes the fifth.
  put({36, 37, 38, 39}, red);
  put({0}, red);
  put({80}, blue);
  st.score = 3;
  const board_t before = g.board();
  move(0, 40);
  EXPECT_EQ(g.score(), 3 + 5);
  EXPECT_EQ(g.ball_count(), 1);
  // Six balls less the five removed leaves the blue one at 80.
  EXPECT_EQ(balls_on(g.board()), 1);
  EXPECT_EQ(g.board()[80], blue);
  EXPECT_FALSE(scr.played(sound::s3));
  EXPECT_EQ(scr.count(call::next), 0);
  EXPECT_EQ(g.next_balls(), (std::array<cell_value, 3>{1, 2, 3}));
  EXPECT_EQ(rnd.used(), 0u);
  EXPECT_EQ(g.undo_board(), before);
  EXPECT_EQ(g.undo_score(), 3);
  // The snapshot dates from before the move: four reds in the row, the red at 0 and the blue at
  // 80.
  EXPECT_EQ(g.undo_count(), 6);
  EXPECT_TRUE(g.undo_enabled());
  EXPECT_EQ(g.selected(), -1);
  EXPECT_TRUE(invariants_hold(g));
}

TEST_F(move_turn, move_with_no_run_plays_s3_then_places_each_slot_and_draws_its_next_colour) {
  put({0}, red);
  put({80}, blue);
  st.next_balls = {4, 5, 6};
  press(0);
  st.blink_phase = flag_true;
  scr.log.clear();
  // Cell of slot 0, its colour, cell of slot 1, its colour, cell of slot 2, its colour.
  script_ball(10, 7);
  script_ball(80, 1);  // occupied: the probe wraps to 0, which the move has just emptied
  script_ball(10, 2);  // occupied: the next empty cell is 11
  press(40);

  EXPECT_EQ(rnd.left(), 0u);
  // The order is part of the rule: the target is drawn before the start is emptied, and each slot
  // shows its newly drawn colour only after its old colour has landed. Slot 0 places 4 on cell 10
  // and then announces 7.
  EXPECT_EQ(scr.log, (std::vector<call>{
                         {call::undo, 1},
                         {call::cell, 40, large_ball(red)},
                         {call::cell, 0, empty_tile},
                         {call::play, static_cast<int>(sound::s3), static_cast<int>(play_mode::interrupting)},
                         {call::cell, 10, 4},
                         {call::next, 0, 7},
                         {call::cell, 0, 5},
                         {call::next, 1, 1},
                         {call::cell, 11, 6},
                         {call::next, 2, 2},
                     }));
  EXPECT_EQ(g.board()[40], red);
  EXPECT_EQ(g.board()[10], 4);
  EXPECT_EQ(g.board()[0], 5);
  EXPECT_EQ(g.board()[11], 6);
  EXPECT_EQ(g.next_balls(), (std::array<cell_value, 3>{7, 1, 2}));
  // Two balls before the move plus three new ones; the move itself adds none.
  EXPECT_EQ(g.ball_count(), 5);
  EXPECT_EQ(g.selected(), -1);
  EXPECT_FALSE(g.blink_phase());
  EXPECT_TRUE(invariants_hold(g));
}

TEST_F(move_turn, without_sound_the_new_balls_come_silently) {
  st.sound_on = flag_false;
  put({0}, red);
  script_ball(10, 1);
  script_ball(20, 1);
  script_ball(30, 1);
  move(0, 1);
  EXPECT_EQ(scr.count(call::play), 0);
  EXPECT_EQ(g.ball_count(), 4);
}

// The blue ball moves from 80 to 79 only to bring on the new balls, since it completes nothing
// there. The red row is completed by slot 0, not by the player's move, which is why the score
// stays at 9.
TEST_F(move_turn, new_ball_that_completes_a_run_is_removed_without_points_before_the_next_slot) {
  put({0, 1, 2, 3}, red);  // slot 0 is red and lands on 4
  put({80}, blue);
  st.next_balls = {red, green, blue};
  st.score = 9;
  script_ball(4, 6);
  script_ball(50, 6);
  script_ball(60, 6);
  move(80, 79);

  EXPECT_EQ(g.score(), 9);
  EXPECT_TRUE(scr.texts().empty());
  EXPECT_EQ(scr.count(call::wait), 1);
  for (int k : {0, 1, 2, 3, 4}) EXPECT_EQ(g.board()[k], 0);
  EXPECT_EQ(g.board()[50], green);
  EXPECT_EQ(g.board()[60], blue);
  // Five balls and slot 0 make six, the removal takes five, and slots 1 and 2 bring the count to
  // three.
  EXPECT_EQ(g.ball_count(), 3);
  // The slot's colour is drawn after its removal, and the next slot lands after that.
  const std::size_t wait = index_of({call::wait});
  // These positions prove the sequence: ball drawn on 4, wait, slot 0's new colour, then slot 1's
  // ball on 50.
  EXPECT_LT(index_of({call::cell, 4, red}), wait);
  EXPECT_GT(index_of({call::next, 0, 6}), wait);
  EXPECT_GT(index_of({call::cell, 50, green}), wait);
  EXPECT_TRUE(invariants_hold(g));
}

// A board with no two equal neighbours on any axis, full but for the given cells.
board_t nearly_full(std::initializer_list<int> holes) {
  board_t b{};
  // The colour index changes by 1 along a row, 3 down a column, and 4 or 2 on the two diagonals.
  // None is a multiple of 7, so neighbours differ. Cell 40, at row 4 and column 4, gets 16 % 7 + 1
  // = 3.
  for (int k = 0; k < cells; ++k) b[k] = static_cast<cell_value>((3 * row_of(k) + column_of(k)) % 7 + 1);
  for (int h : holes) b[h] = 0;
  return b;
}

struct full_board_case {
  const char* name;
  std::vector<int> new_cells;  // where slots 0.. land, in order
  // Equals the number of new_cells: the slot that takes the last empty cell ends the turn, and
  // later slots are not placed.
  int slots_placed;
};

class move_turn_full_board : public move_turn, public ::testing::WithParamInterface<full_board_case> {};

TEST_P(move_turn_full_board, ball_that_fills_the_board_ends_the_game_and_the_turn) {
  const full_board_case& c = GetParam();
  // The ball at 79 moves to 80 and leaves 79 for the first new ball; the others fill the holes.
  board_t b = nearly_full({80});
  // Starts at 1 because new_cells[0] is 79, which still holds the ball about to move; the move
  // empties it.
  for (std::size_t k = 1; k < c.new_cells.size(); ++k) b[c.new_cells[k]] = 0;
  set_board(b);
  // Checks the setup before the turn runs. For {79, 0, 40} the holes are 80, 0 and 40, giving 81 -
  // 3 = 78 balls.
  ASSERT_EQ(g.ball_count(), 81 - static_cast<int>(c.new_cells.size()));
  st.next_balls = {1, 2, 3};
  for (int k : c.new_cells) script_ball(k, 7);
  move(79, 80);

  // Even the slot that fills the board draws its next colour before the game ends, so one cell and
  // one colour are used per placed slot.
  EXPECT_EQ(rnd.left(), 0u);
  EXPECT_EQ(g.ball_count(), 81);
  EXPECT_EQ(balls_on(g.board()), 81);
  EXPECT_EQ(scr.count(call::game_end), 1);
  EXPECT_TRUE(g.game_over());
  EXPECT_FALSE(g.undo_enabled());
  EXPECT_FALSE(g.finish_enabled());
  std::vector<call> expected_next;
  for (int s = 0; s < c.slots_placed; ++s) expected_next.push_back({call::next, s, 7});
  EXPECT_EQ(scr.only(call::next), expected_next);
  // Slots not reached keep their starting colours 1, 2, 3, so slot s still holds s + 1.
  for (int s = c.slots_placed; s < 3; ++s) EXPECT_EQ(g.next_balls()[s], s + 1) << "slot " << s << " is kept";
  // The game end is the last thing the turn does.
  EXPECT_EQ(scr.log.back(), (call{call::game_end, g.score()}));
}

INSTANTIATE_TEST_SUITE_P(balls, move_turn_full_board,
                         ::testing::Values(full_board_case{"eighty_balls", {79}, 1},
                                           full_board_case{"seventy_nine_balls", {79, 0}, 2},
                                           full_board_case{"seventy_eight_balls", {79, 0, 40}, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(move_turn, presses_after_the_game_end_are_ignored) {
  put({0}, red);
  st.game_over = flag_true;
  press(0);
  EXPECT_EQ(g.selected(), -1);
  // Set by hand, as the press above selected nothing. With the game running, the press on 1 would
  // now be a move.
  st.selected = 0;
  press(1);
  EXPECT_EQ(g.board()[0], red);
  EXPECT_TRUE(scr.log.empty());
}

TEST_F(move_turn, presses_while_a_removal_is_pending_are_ignored) {
  put({0, 10}, red);
  press(0);
  st.removing = flag_true;
  const state before = snapshot();
  // Covers the three kinds of press in turn: another ball, an empty cell, and the selected ball
  // again.
  for (int k : {10, 1, 0}) press(static_cast<int16>(k));
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(scr.log.empty());
  EXPECT_EQ(rnd.used(), 0u);
}

// A board press dispatched inside a real removal wait leaves the removal's list alone.
TEST_F(move_turn, press_inside_the_wait_neither_moves_nor_disturbs_the_animation) {
  put({36, 37, 38, 39}, red);
  put({0}, red);
  put({80, 60}, blue);
  // In an idle game these two presses would select the blue ball at 60 and move it to 61.
  scr.during_wait = [this] {
    g.field_MouseDown(60);
    g.field_MouseDown(61);
  };
  move(0, 40);
  EXPECT_EQ(g.board()[60], blue);
  EXPECT_EQ(g.board()[61], 0);
  EXPECT_EQ(scr.count(call::frame), 15) << "all three frames play on the five removed cells";
  EXPECT_EQ(g.selected(), -1);
}

// A new game, a game end or the close run inside the removal wait of a new ball.
class move_turn_interrupted : public move_turn {
 protected:
  void SetUp() override {
    put({0, 1, 2, 3}, red);
    put({80}, blue);
    st.next_balls = {red, green, blue};
    // Only the cell is scripted, without the colour that would follow it. An interrupted turn
    // never draws that colour, and a leftover would break the checks that rnd is used up.
    rnd.add(cell_u(4));  // slot 0 completes the red row and waits
  }
};

TEST_F(move_turn_interrupted, new_game_in_the_wait_ends_the_old_turn) {
  scr.during_wait = [this] {
    // Added inside the hook, after the old turn has used its cell draw. The pairs are colour then
    // cell, the order in which newgame draws them.
    for (const attempt_t& a : std::vector<attempt_t>{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}})
      rnd.add({colour_u(a.first), cell_u(a.second)});
    rnd.add({colour_u(6), colour_u(7), colour_u(1)});
    g.newgame();
  };
  move(80, 79);
  EXPECT_EQ(rnd.left(), 0u) << "the old turn draws nothing after the new game";
  board_t expected{};
  // The same pair type is read the other way round here, cell first and colour second.
  for (const auto& [cell, colour] : std::vector<attempt_t>{{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}})
    expected[cell] = static_cast<cell_value>(colour);
  EXPECT_EQ(g.board(), expected);
  EXPECT_EQ(g.next_balls(), (std::array<cell_value, 3>{6, 7, 1}));
  EXPECT_EQ(g.ball_count(), 5);
  EXPECT_FALSE(g.undo_enabled());
  EXPECT_EQ(scr.count(call::frame), 0) << "the new game stops the animation";
  EXPECT_TRUE(invariants_hold(g));
}

TEST_F(move_turn_interrupted, game_end_in_the_wait_ends_the_old_turn) {
  scr.during_wait = [this] { g.fingame(); };
  move(80, 79);
  EXPECT_EQ(rnd.left(), 0u);
  EXPECT_EQ(scr.count(call::game_end), 1);
  EXPECT_TRUE(g.game_over());
  EXPECT_EQ(scr.count(call::next), 0) << "slot 0 is not redrawn, the later slots are not placed";
  // Slot 0 has already landed, yet its red stays in the list because the colour that would replace
  // it is never drawn.
  EXPECT_EQ(g.next_balls(), (std::array<cell_value, 3>{red, green, blue}));
  // The five reds are off the board and only the moved blue ball, now on 79, is left.
  EXPECT_EQ(balls_on(g.board()), 1);
  EXPECT_TRUE(invariants_hold(g));
}

TEST_F(move_turn_interrupted, close_in_the_wait_ends_the_old_turn) {
  scr.during_wait = [this] { g.drop_turn(); };
  move(80, 79);
  EXPECT_FALSE(g.turn_waiting());
  EXPECT_EQ(rnd.left(), 0u) << "the dropped turn draws nothing more";
  EXPECT_EQ(scr.count(call::next), 0);
  EXPECT_EQ(scr.count(call::frame), 15) << "the removal itself still plays out";
  EXPECT_EQ(balls_on(g.board()), 1);
}

TEST_F(move_turn_interrupted, new_game_after_the_first_frame_sets_the_next_removal_back_to_its_start) {
  press(80);
  // Called directly so that the removal stays pending and the test can step the timer itself.
  g.field_MouseDown(79);  // slot 0 completes the red row: the turn waits
  ASSERT_TRUE(g.turn_waiting());
  g.Timer1_Timer(true);
  // The phase has to leave 0 first, or the 0 expected after the new game would prove nothing.
  ASSERT_EQ(g.vanish_phase(), 1);
  for (const attempt_t& a : std::vector<attempt_t>{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}})
    rnd.add({colour_u(a.first), cell_u(a.second)});
  rnd.add({colour_u(6), colour_u(7), colour_u(1)});
  g.newgame();
  EXPECT_FALSE(g.turn_waiting());
  EXPECT_EQ(g.removing(), flag_false);
  EXPECT_EQ(g.vanish_phase(), 0);
  EXPECT_EQ(rnd.left(), 0u);
}

TEST_F(move_turn_interrupted, turn_without_interruption_goes_on_after_the_wait) {
  // The list goes on from the cell draw in SetUp, so it opens with slot 0's next colour, followed
  // by a cell and a colour for slot 1 and the same for slot 2.
  rnd.add({colour_u(6), cell_u(50), colour_u(6), cell_u(60), colour_u(6)});
  move(80, 79);
  EXPECT_EQ(rnd.left(), 0u);
  EXPECT_EQ(g.board()[50], green);
  EXPECT_EQ(g.board()[60], blue);
}

}  // namespace
}  // namespace zanbo::testing
