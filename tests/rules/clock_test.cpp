// The clock's two steps driven tick by tick, without a timer.
#include <gtest/gtest.h>

#include <vector>

#include "rules/headless_screen.h"
#include "tests/support/game_setup.h"

namespace zanbo {
namespace {

// Checks what the game's timer step draws and plays by calling it directly, so a tick is a
// function call and no time passes. The fixture writes a selection or a pending removal straight
// into the game's state, runs some ticks, then compares the pictures and sounds the screen
// recorded. Blink and removal advance on the same tick, and several tests run both together to pin
// down how they interleave.
struct recording_screen final : headless_screen {
  struct shown {
    int cell, sprite;
    bool operator==(const shown&) const = default;
  };
  std::vector<shown> cells_shown;
  std::vector<std::pair<sound, play_mode>> played;
  void show_cell(int cell, int sprite) override { cells_shown.push_back({cell, sprite}); }
  void play(sound s, play_mode m) override { played.emplace_back(s, m); }
};

struct no_draws final : draws {
  double u() override { return 0.0; }
};

class clock_test : public ::testing::Test {
 protected:
  recording_screen scr;
  no_draws rnd;
  game g{scr, rnd};
  // Must stay declared after g: members are initialised in order, and this refers to the state
  // inside g.
  game_state& st = game_setup::of(g);

  void ticks(int n, bool enabled = true) {
    for (int i = 0; i < n; ++i) g.Timer1_Timer(enabled);
  }
  // Sets the position without a press, so no press handling adds pictures or sounds. With the
  // phase false, the first blink step shows colour + 7 (10 for colour 3) and the second the plain
  // colour.
  void select(int cell, int colour) {
    st.board[cell] = static_cast<cell_value>(colour);
    st.selected = static_cast<int16>(cell);
    st.blink_phase = flag_false;
  }
  void start_removal(std::vector<int> list, int colour) {
    st.cell_list_top = static_cast<int16>(list.size());
    // The list counts from 1: five cells fill entries 1 to 5, and the top is 5.
    for (std::size_t k = 0; k < list.size(); ++k) st.cell_list[k + 1] = static_cast<int16>(list[k]);
    st.removed_color = static_cast<int16>(colour);
    st.removing = flag_true;
  }
};

TEST_F(clock_test, without_a_selection_the_count_cycles_and_nothing_happens) {
  st.selected = -1;
  st.sound_on = flag_true;
  std::vector<int> seen;
  for (int i = 0; i < 7; ++i) {
    // Read before the tick, so the first value is the starting count.
    seen.push_back(g.blink_ticks());
    ticks(1);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  EXPECT_TRUE(scr.cells_shown.empty());
  EXPECT_TRUE(scr.played.empty());
}

TEST_F(clock_test, selected_ball_shows_each_size_for_three_ticks_with_s1_when_it_turns_large) {
  st.sound_on = flag_true;
  select(30, 3);
  ticks(2);
  EXPECT_TRUE(scr.cells_shown.empty());
  ticks(1);
  ASSERT_EQ(scr.cells_shown, (std::vector<recording_screen::shown>{{30, 10}}));
  EXPECT_TRUE(scr.played.empty());
  ticks(3);
  ASSERT_EQ(scr.cells_shown.back(), (recording_screen::shown{30, 3}));
  ASSERT_EQ(scr.played.size(), 1u);
  EXPECT_EQ(scr.played[0], std::make_pair(sound::s1, play_mode::no_stop));
  ticks(3);
  EXPECT_EQ(scr.cells_shown.back(), (recording_screen::shown{30, 10}));
  EXPECT_EQ(scr.played.size(), 1u);
}

TEST_F(clock_test, sound_off_changes_pictures_the_same_and_plays_nothing) {
  st.sound_on = flag_false;
  select(30, 3);
  start_removal({1, 2, 3, 4, 5}, 6);
  ticks(6);
  EXPECT_TRUE(scr.played.empty());
  // Five cells in three removal frames make 15; the blink adds one picture at tick 3 and one at
  // tick 6.
  EXPECT_EQ(scr.cells_shown.size(), 15u + 2u);
}

TEST_F(clock_test, a_disabled_window_holds_the_blink_but_not_the_removal) {
  st.sound_on = flag_true;
  select(30, 3);
  ticks(2);
  start_removal({1, 2, 3, 4, 5}, 3);
  ticks(3, false);
  // The count stood at 2 before the disabled ticks; they leave it at 0, so a full three ticks are
  // needed again.
  EXPECT_EQ(g.blink_ticks(), 0);
  EXPECT_EQ(g.removing(), flag_false);
  for (const auto& s : scr.cells_shown) EXPECT_NE(s.cell, 30);
  // Enabled again: the next blink step comes on the third tick.
  ticks(2);
  EXPECT_NE(scr.cells_shown.back().cell, 30);
  ticks(1);
  EXPECT_EQ(scr.cells_shown.back(), (recording_screen::shown{30, 10}));
}

TEST_F(clock_test, removal_plays_s2_then_medium_small_and_empty_on_three_ticks) {
  st.sound_on = flag_true;
  st.selected = -1;
  std::vector<int> list;
  for (int k = 0; k < 33; ++k) list.push_back(k);
  start_removal(list, 3);
  using shown = recording_screen::shown;
  for (const int expected : {10, 17, 0}) {
    // Emptied each round, so that the 33 pictures belong to one tick alone.
    scr.cells_shown.clear();
    ticks(1);
    ASSERT_EQ(scr.cells_shown.size(), 33u);
    for (std::size_t k = 0; k < 33; ++k) EXPECT_EQ(scr.cells_shown[k], (shown{int(k), expected}));
  }
  EXPECT_EQ(g.removing(), flag_false);
  EXPECT_EQ(g.vanish_phase(), 0);
  ASSERT_EQ(scr.played.size(), 1u);
  EXPECT_EQ(scr.played[0], std::make_pair(sound::s2, play_mode::interrupting));
  scr.cells_shown.clear();
  ticks(3);
  EXPECT_TRUE(scr.cells_shown.empty());
}

TEST_F(clock_test, removal_frame_comes_before_the_blink_in_the_same_tick) {
  st.sound_on = flag_true;
  select(40, 1);
  // Brings the count to 2, so the next tick is both a blink step and the removal's first frame:
  // five pictures of 2 + 7 = 9, then cell 40 with 1 + 7 = 8.
  ticks(2);
  start_removal({0, 1, 2, 3, 4}, 2);
  scr.cells_shown.clear();
  ticks(1);
  ASSERT_EQ(scr.cells_shown.size(), 6u);
  EXPECT_EQ(scr.cells_shown.front(), (recording_screen::shown{0, 9}));
  EXPECT_EQ(scr.cells_shown.back(), (recording_screen::shown{40, 8}));
  // s2 first; the no-stop s1 is judged later by the player.
  EXPECT_EQ(scr.played.front().first, sound::s2);
}

}  // namespace
}  // namespace zanbo
