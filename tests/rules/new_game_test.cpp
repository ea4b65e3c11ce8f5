// A new game: the draws it takes, in order, and the board and controls it leaves.
#include <gtest/gtest.h>

#include <vector>

#include "fakes.h"

namespace zanbo::testing {
namespace {

// Runs newgame on scripted draws and checks the board, next colours, undo snapshot and screen
// calls it leaves. Each attempt to place a ball draws a colour and then a cell, and attempts go on
// until five balls lie on the board; three more draws give the next colours. The parametrised
// cases vary the draws, while the state tests share one plain script and look at what is reset,
// kept or drawn.
struct attempt {
  int colour, cell;
};

struct new_game_case {
  const char* name;
  std::vector<attempt> attempts;  // every attempt, discarded ones included
  std::array<int, 3> next;
  std::vector<std::pair<int, int>> balls;  // cell, colour
};

class new_game : public game_fixture, public ::testing::WithParamInterface<new_game_case> {
 protected:
  void script(const new_game_case& c) {
    // A discarded attempt has used its cell draw too, so both are scripted for each one. With
    // colour 4 already on 10 and 20, the attempt {4, 30} places nothing and cell 30 stays empty.
    for (const attempt& a : c.attempts) rnd.add({colour_u(a.colour), cell_u(a.cell)});
    // The limit of two balls per colour does not reach these draws: one case expects 4, 4, 4 with
    // two balls of colour 4 on the board.
    for (int colour : c.next) rnd.add(colour_u(colour));
  }
};

TEST_P(new_game, fixed_draws_give_a_fixed_board) {
  const new_game_case& c = GetParam();
  script(c);
  g.newgame();
  EXPECT_EQ(rnd.left(), 0u) << "every scripted draw is used, and no more";
  board_t expected{};
  for (auto [cell, colour] : c.balls) expected[cell] = static_cast<cell_value>(colour);
  EXPECT_EQ(g.board(), expected);
  EXPECT_EQ(g.next_balls(), (std::array<cell_value, 3>{static_cast<cell_value>(c.next[0]),
                                                      static_cast<cell_value>(c.next[1]),
                                                      static_cast<cell_value>(c.next[2])}));
  EXPECT_TRUE(invariants_hold(g));
}

// In the occupied-cell case the fifth ball draws 39, finds 39 to 42 taken and lands on 43. In the
// wrapping case three draws of 80 give cells 80, 0 and 1, so the next draw of 0 ends on 2.
INSTANTIATE_TEST_SUITE_P(
    draws, new_game,
    ::testing::Values(
        new_game_case{"five_distinct_colours", {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}}, {6, 7, 1},
                      {{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}}},
        new_game_case{"third_ball_of_a_colour_is_discarded_with_its_cell",
                      {{4, 10}, {4, 20}, {4, 30}, {1, 31}, {2, 40}, {3, 50}},
                      {4, 4, 4},
                      {{10, 4}, {20, 4}, {31, 1}, {40, 2}, {50, 3}}},
        new_game_case{"discards_can_follow_one_another",
                      {{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {6, 5}, {6, 6}, {6, 7}, {5, 8}},
                      {7, 7, 7},
                      {{0, 7}, {1, 7}, {5, 6}, {6, 6}, {8, 5}}},
        new_game_case{"occupied_cell_goes_to_the_next_empty_one",
                      {{1, 40}, {2, 40}, {3, 40}, {4, 39}, {5, 39}}, {1, 1, 1},
                      {{40, 1}, {41, 2}, {42, 3}, {39, 4}, {43, 5}}},
        new_game_case{"probe_wraps_from_80_to_0",
                      {{1, 80}, {2, 80}, {3, 80}, {4, 0}, {5, 79}}, {2, 3, 4},
                      {{80, 1}, {0, 2}, {1, 3}, {2, 4}, {79, 5}}}),
    [](const auto& p) { return std::string(p.param.name); });

class new_game_state : public game_fixture {
 protected:
  void script_plain() {
    // The first element names its type because the loop deduces the list's type from it; the bare
    // pairs then convert. Colours and cells all differ, so nothing is discarded or probed.
    for (const attempt& a : {attempt{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}})
      rnd.add({colour_u(a.colour), cell_u(a.cell)});
    rnd.add({colour_u(6), colour_u(7), colour_u(1)});
  }
};

TEST_F(new_game_state, starts_a_running_game_with_score_text_zero_and_no_undo) {
  // Leftovers of an ended game with a selected ball and a pending removal.
  set_board({
      "123456712",
      "345671234",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
  });
  st.game_over = flag_true;
  st.removing = flag_true;
  st.selected = 3;
  st.score = 40;
  // Both control flags start opposite to what a new game leaves, so skipping either one would
  // show.
  st.undo_enabled = true;
  st.finish_enabled = false;
  st.record = 77;
  st.blink_phase = flag_true;
  st.cell_list_top = 6;
  script_plain();
  g.newgame();

  EXPECT_FALSE(g.game_over());
  EXPECT_FALSE(g.removing());
  EXPECT_EQ(g.selected(), -1);
  EXPECT_EQ(g.score(), 0);
  EXPECT_EQ(g.ball_count(), 5);
  // Told first, so that the winners' table forgets the finished game's entry.
  EXPECT_EQ(scr.reports.front().what, what_happened::kind::new_game);
  EXPECT_TRUE(g.finish_enabled());
  EXPECT_FALSE(g.undo_enabled());
  // The whole list is compared, so each control must be told exactly once.
  EXPECT_EQ(scr.only(call::finish), (std::vector<call>{call{call::finish, 1}}));
  EXPECT_EQ(scr.only(call::undo), (std::vector<call>{call{call::undo, 0}}));
  EXPECT_EQ(scr.texts(), std::vector<std::string>{"0"});
  // The snapshot is the new board.
  EXPECT_EQ(g.undo_board(), g.board());
  EXPECT_EQ(g.undo_next(), g.next_balls());
  EXPECT_EQ(g.undo_score(), 0);
  // The count is that of the five placed balls, not of the 18 laid out above.
  EXPECT_EQ(g.undo_count(), 5);
  // Left as they were.
  EXPECT_EQ(g.record(), 77);
  EXPECT_TRUE(g.blink_phase());
  EXPECT_EQ(g.cell_list_top(), 6);
  EXPECT_TRUE(invariants_hold(g));
}

TEST_F(new_game_state, wipes_every_cell_and_slot_before_placing) {
  script_plain();
  g.newgame();
  // 81 empty tiles in cell order, then the five balls, then 3 empty slots before the three colours.
  const auto cells_shown = scr.only(call::cell);
  // Stops the test on a wrong size, because the loop and the split at 81 below index into this
  // list.
  ASSERT_EQ(cells_shown.size(), 81u + 5u);
  for (int k = 0; k < cells; ++k) EXPECT_EQ(cells_shown[k], (call{call::cell, k, empty_tile}));
  const std::vector<call> balls(cells_shown.begin() + 81, cells_shown.end());
  EXPECT_EQ(balls, (std::vector<call>{{call::cell, 10, 1}, {call::cell, 20, 2}, {call::cell, 30, 3},
                                      {call::cell, 40, 4}, {call::cell, 50, 5}}));
  // Only slot calls are picked out, so this fixes their order among themselves and not their place
  // between the cell calls.
  EXPECT_EQ(scr.only(call::next),
            (std::vector<call>{{call::next, 0, 0}, {call::next, 1, 0}, {call::next, 2, 0},
                               {call::next, 0, 6}, {call::next, 1, 7}, {call::next, 2, 1}}));
}

TEST_F(new_game_state, board_presses_work_again_after_a_finished_game) {
  st.game_over = flag_true;
  script_plain();
  g.newgame();
  // The script puts its first ball on 10, so this press has something to select; an ended game
  // would leave selected at -1.
  press(10);
  EXPECT_EQ(g.selected(), 10);
}

}  // namespace
}  // namespace zanbo::testing
