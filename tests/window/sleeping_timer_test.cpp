// Timer1 sleeps while nothing can change and plans its ticks on the window's 100 ms grid.
#include <QMessageBox>
#include <QWidget>
#include <chrono>

#include "form_fixture.h"
#include "rules/headless_screen.h"

namespace zanbo::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::microseconds;

class timer1_in_the_window : public form_fixture {};

// The real window: what wakes the timer, and what lets it sleep again.
TEST_F(timer1_in_the_window, sleeps_at_rest_and_under_a_dialog_and_ticks_for_a_blink_or_a_removal) {
  zanbo_form& f = open_form();
  sleeping_timer& t = f.timer();
  EXPECT_TRUE(t.asleep()) << "a new game has nothing to animate";

  set_board(std::string("3333.....3") + std::string(71, '.'));  // blue at 0..3 and 9
  press(9);
  ASSERT_EQ(g().selected(), 9);
  ASSERT_TRUE(t.waits_for().has_value()) << "a selected ball blinks";
  EXPECT_LE(*t.waits_for(), milliseconds(300));

  bool asleep_under_the_dialog = false;
  modal_script answers({[&](QWidget* box) {
    asleep_under_the_dialog = t.asleep();
    box->close();
  }});
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("t"), QMessageBox::Ok, &f);
  box.exec();
  EXPECT_TRUE(asleep_under_the_dialog) << "a dialog holds the blink";
  ASSERT_FALSE(t.asleep()) << "the blink goes on once the dialog has closed";

  QTest::mousePress(f.cell(4), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));  // completes the row
  ASSERT_TRUE(g().removing());
  ASSERT_TRUE(t.waits_for().has_value());
  EXPECT_LE(*t.waits_for(), milliseconds(100)) << "a removal shows a frame on every tick";
  let_the_turn_end(f);
  EXPECT_TRUE(t.asleep()) << "the move let the ball go and its removal is over";

  f.close();
  EXPECT_FALSE(t.isActive());
}

// A timer on a clock of the test's own: how long it waits from each moment it is woken at.
TEST(sleeping_timer, waits_for_the_grid_tick_that_can_change_something) {
  headless_screen scr;
  struct : draws {
    double u() override { return 0.5; }
  } rnd;
  game g(scr, rnd);
  game_state& s = game_setup::of(g);
  s.selected = -1;
  QWidget window;
  bool enabled = true;
  const auto start = std::chrono::steady_clock::time_point(std::chrono::hours(5)) + microseconds(123);
  auto now = start;
  sleeping_timer t(g, &window, [&] { return enabled; }, [&] { return now; });
  t.start();
  EXPECT_EQ(t.waits_for(), std::nullopt);

  struct step {
    microseconds at;  // after the start
    int selected;
    bool enabled;
    std::optional<milliseconds> waits;
  };
  const step steps[] = {
      {microseconds(250'300), 30, true, milliseconds(50)},    // ticks 1, 2 counted: the step is due at 3
      {microseconds(270'000), 30, true, milliseconds(30)},    // woken for nothing: still tick 3
      {microseconds(280'000), 30, false, std::nullopt},       // a dialog: the blink holds
      {microseconds(1'130'000), 30, true, milliseconds(270)}, // ticks 3..11 held the count at 0: tick 14
      {microseconds(1'399'999), -1, true, std::nullopt},      // let go before tick 14
      {microseconds(9'000'001), 30, true, milliseconds(200)}, // ticks 12..90 leave the count at 1: tick 92
  };
  s.board[30] = blue;
  for (const step& st : steps) {
    now = start + st.at;
    s.selected = static_cast<int16>(st.selected);
    enabled = st.enabled;
    t.wake();
    EXPECT_EQ(t.waits_for(), st.waits) << "woken " << st.at.count() << " us after the start";
  }
  t.stop();
  EXPECT_FALSE(t.isActive());
}

}  // namespace
}  // namespace zanbo::testing
