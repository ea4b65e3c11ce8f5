// The real main window, offscreen, in a temporary working directory.
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QMenuBar>
#include <QMessageBox>
#include <QWindow>

#include "form_fixture.h"
#include "window/form/client_area.h"
#include "window/toolkit/twips.h"
#include "window/form/reachable_place.h"
#include "window/form/window_place.h"

namespace zanbo::testing {
namespace {

const std::string empty_board(81, '.');

std::string board_with(std::initializer_list<std::pair<int, char>> balls) {
  std::string b = empty_board;
  for (auto [cell, colour] : balls) b[cell] = colour;
  return b;
}

QByteArray read_all(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Blue at 0..3; the blue ball at 13 moves up into 4 and completes the row.
const std::string blue_row_and_one = board_with({{0, '3'}, {1, '3'}, {2, '3'}, {3, '3'}, {13, '3'}});

class form_test : public form_fixture {
 protected:
  // The blue row's move with the clock stopped: three ticks play its removal. Returns what cell 0
  // showed after each tick.
  std::vector<int> frames_of_blue_row(zanbo_form& f) {
    set_board(blue_row_and_one);
    std::vector<int> frames;
    for (int t = 1; t <= 3; ++t) {
      QTimer::singleShot(20 * t, &f, [&] {
        f.Timer1_Timer();
        frames.push_back(f.cell(0)->sprite());
      });
    }
    press(13);
    press(4);
    return frames;
  }
};

TEST_F(form_test, first_start_shows_a_new_game_and_creates_an_empty_table_file) {
  zanbo_form& f = open_form();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Игра Zanbo для Windows 95"));
  EXPECT_EQ(f.centralWidget()->size(), QSize(client_width, client_height));
  EXPECT_EQ(balls_shown(f), 5);
  EXPECT_EQ(g().ball_count(), 5);
  for (int i = 0; i < next_count; ++i) {
    EXPECT_GE(f.preview(i)->sprite(), 1);
    EXPECT_LE(f.preview(i)->sprite(), 7);
    EXPECT_TRUE(f.preview(i)->isVisible());
  }
  EXPECT_EQ(f.label("score_label0")->text(), QStringLiteral("0"));
  EXPECT_EQ(f.label("score_label1")->text(), QStringLiteral(" 0"));
  EXPECT_TRUE(f.game_action(game_item::finish)->isEnabled());
  EXPECT_FALSE(f.game_action(game_item::undo)->isEnabled());
  EXPECT_TRUE(f.param_action(param_item::sound)->isChecked());
  EXPECT_TRUE(f.param_action(param_item::show_next)->isChecked());
  ASSERT_TRUE(QFile::exists(path("winzanbo.tbl")));
  EXPECT_EQ(QFile(path("winzanbo.tbl")).size(), 0);
  EXPECT_EQ(f.cell(10)->geometry(), QRect(cell_left(10), cell_top(10), cell_side, cell_side));
}

TEST_F(form_test, exit_writes_the_settings_and_leaves_an_unchanged_table_alone) {
  zanbo_form& f = open_form();
  f.close();
  const QByteArray ini = read_all(path("winzanbo.ini"));
  EXPECT_TRUE(ini.startsWith("[Main]\r\nSound = Yes\r\nNext = Yes\r\nStartX = "));
  EXPECT_EQ(ini.count("\r\n"), 5);
  EXPECT_EQ(QFile(path("winzanbo.tbl")).size(), 0);
}

TEST_F(form_test, settings_that_hide_the_previews_hide_them_from_the_start) {
  write_settings("[Main]\r\nSound = No\r\nNext = No\r\n");
  zanbo_form& f = open_form();
  EXPECT_FALSE(f.label("label1")->isVisible());
  for (int i = 0; i < next_count; ++i) {
    EXPECT_FALSE(f.preview(i)->isVisible());
    EXPECT_GE(f.preview(i)->sprite(), 1);  // still filled while hidden
  }
  EXPECT_FALSE(f.param_action(param_item::show_next)->isChecked());
  EXPECT_FALSE(f.param_action(param_item::sound)->isChecked());
  EXPECT_EQ(g().sound_on(), flag_false);
}

// Offscreen, the frame is the window with its menu bar. A place from which the menu bar can be
// reached opens as read and is written back byte for byte; only a coordinate that leaves none moves.
TEST_F(form_test, stored_positions_open_as_read_while_the_menu_bar_is_within_reach) {
  struct position_case {
    QByteArray rows;
    QPoint written;  // twips at exit
  };
  const int menu_bar = zanbo_form().menuBar()->sizeHint().height();
  const QPoint created = twips_of(created_corner(menu_bar));
  const int width = zanbo_form().sizeHint().width();
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  // 34 x 33 px of the window left on the screen, at its right and bottom edges.
  const QByteArray corner_left_in = QStringLiteral("StartX = %1\r\nStartY = %2\r\n")
                                        .arg((screen.width() - 34) * 15)
                                        .arg((screen.height() - 33) * 15)
                                        .toLatin1();
  const position_case cases[] = {
      {"StartX = 0\r\nStartY = 0\r\n", {0, 0}},
      {"StartX = 3007\r\nStartY = 97\r\n", {3007, 97}},  // between pixels: written back as read
      {"", created},
      // Partly off the screen, the menu bar within reach: as read.
      {"StartX = -150\r\nStartY = 1500\r\n", {-150, 1500}},
      {"StartX = 1500\r\nStartY = -90\r\n", {1500, -90}},
      {"StartX = -157\r\nStartY = -97\r\n", {-157, -97}},
      // Wholly off the screen: that coordinate goes back to the created place, the other one stays.
      {"StartX = 1500000\r\nStartY = 1500000\r\n", created},
      {"StartX = -90000\r\nStartY = 300\r\n", {created.x(), 300}},
      {"StartX = 100000\r\nStartY = 3000\r\n", {created.x(), 3000}},
      {QStringLiteral("StartX = -%1\r\nStartY = 600\r\n").arg(width * 15).toLatin1(), {created.x(), 600}},
      {"StartX = 1500\r\nStartY = 60000\r\n", {1500, created.y()}},
      // Too little of it left on the screen: that coordinate is brought in to the edge.
      {"StartX = -3000\r\nStartY = -3000\r\n", {-3000, 0}},
      {"StartX = -4000\r\nStartY = 1500\r\n", {0, 1500}},
      {corner_left_in, {(screen.width() - width) * 15, (screen.height() - title_bar_room - menu_bar) * 15}},
  };
  for (const position_case& c : cases) {
    SCOPED_TRACE(c.rows.toStdString());
    write_settings(QByteArray("[Main]\r\n") + c.rows);
    zanbo_form& f = open_form();
    EXPECT_EQ(f.position_twips(), c.written);
    const QRect titles(f.menuBar()->mapToGlobal(QPoint(0, 0)), QSize(width, menu_bar));
    const QRect seen = f.QWidget::screen()->availableGeometry().intersected(titles);
    EXPECT_TRUE(seen.width() >= width / 3 && seen.height() > 0)
        << "menu bar at " << titles.x() << "," << titles.y();
    f.close();
    EXPECT_EQ(read_all(path("winzanbo.ini")).toStdString(),
              QStringLiteral("[Main]\r\nSound = Yes\r\nNext = Yes\r\nStartX = %1\r\nStartY = %2\r\n")
                  .arg(c.written.x())
                  .arg(c.written.y())
                  .toStdString());
  }
}

// A window moved along one axis only (by the player, or by a window manager as it maps it) keeps the
// other coordinate as read.
TEST_F(form_test, a_move_along_one_axis_writes_the_other_coordinate_as_read) {
  write_settings("[Main]\r\nSound = Yes\r\nNext = Yes\r\nStartX = 3007\r\nStartY = 1507\r\n");
  zanbo_form& f = open_form();
  f.move(300, f.pos().y());
  ASSERT_EQ(f.windowHandle()->framePosition(), QPoint(300, 100));
  f.close();
  EXPECT_EQ(read_all(path("winzanbo.ini")), "[Main]\r\nSound = Yes\r\nNext = Yes\r\nStartX = 4500\r\nStartY = 1507\r\n");
}

TEST_F(form_test, a_press_of_any_mouse_button_selects_a_ball) {
  open_form();
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    set_board(board_with({{3, '1'}, {50, '2'}}));
    press(3, button);
    EXPECT_EQ(g().selected(), 3);
    press(50, button);
    EXPECT_EQ(g().selected(), 50);
  }
}

TEST_F(form_test, a_move_that_completes_nothing_brings_three_balls) {
  zanbo_form& f = open_form();
  set_board(board_with({{0, '1'}}));
  press(0);
  press(80);
  EXPECT_EQ(g().board()[80], 1);
  EXPECT_EQ(f.cell(80)->sprite(), 1);
  EXPECT_EQ(g().ball_count(), 4);
  // A new ball may land on the cell the move left; every cell shows what the board holds.
  for (int k = 0; k < cells; ++k) EXPECT_EQ(f.cell(k)->sprite(), g().board()[k]) << k;
  EXPECT_EQ(balls_shown(f), 4);
  EXPECT_TRUE(f.game_action(game_item::undo)->isEnabled());
}

TEST_F(form_test, a_removal_shows_its_three_frames_on_three_ticks) {
  zanbo_form& f = open_form();
  f.timer().stop();
  EXPECT_EQ(frames_of_blue_row(f), (std::vector<int>{10, 17, 0}));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(f.cell(k)->sprite(), 0);
  EXPECT_EQ(g().ball_count(), 0);
  EXPECT_EQ(f.label("score_label0")->text(), QStringLiteral(" 5"));
  EXPECT_EQ(g().removing(), flag_false);
}

TEST_F(form_test, the_blink_pauses_while_a_dialog_is_open) {
  zanbo_form& f = open_form();
  f.timer().stop();
  set_board(board_with({{20, '5'}}));
  press(20);
  for (int i = 0; i < 3; ++i) f.Timer1_Timer();
  EXPECT_EQ(f.cell(20)->sprite(), 12);
  f.Timer1_Timer();
  int during = -1;
  int ticks_during = -1;
  modal_script answers({[&](QWidget* w) {
    for (int i = 0; i < 6; ++i) f.Timer1_Timer();
    during = f.cell(20)->sprite();
    ticks_during = g().blink_ticks();
    w->close();
  }});
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("t"), QMessageBox::Ok, &f);
  box.exec();
  EXPECT_EQ(during, 12);
  EXPECT_EQ(ticks_during, 0);
  for (int i = 0; i < 2; ++i) f.Timer1_Timer();
  EXPECT_EQ(f.cell(20)->sprite(), 12);
  f.Timer1_Timer();
  EXPECT_EQ(f.cell(20)->sprite(), 5);
}

TEST_F(form_test, the_real_clock_ends_a_removal_wait) {
  zanbo_form& f = open_form();
  set_board(blue_row_and_one);
  press(13);
  press(4);  // the test waits while the clock plays the three frames and the turn goes on
  EXPECT_EQ(g().removing(), flag_false);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(f.cell(k)->sprite(), 0);
}

TEST_F(form_test, closing_during_a_removal_saves_and_ends_the_waiting_turn) {
  zanbo_form& f = open_form();
  f.timer().stop();  // the wait would last for ever without the close
  set_board(blue_row_and_one);
  bool unloaded = false;
  QObject::connect(&f, &zanbo_form::unloaded, [&] { unloaded = true; });
  QTimer::singleShot(30, &f, [&] { f.close(); });
  press(13);
  press(4);
  EXPECT_TRUE(unloaded);
  EXPECT_TRUE(QFile::exists(path("winzanbo.ini")));
  EXPECT_EQ(g().ball_count(), 0);  // no new balls were placed after the wait
}

// Menu commands that come while a removal is under way (the clock stopped at its first frame).

TEST_F(form_test, new_game_during_a_removal_drops_the_turn_and_its_frames) {
  zanbo_form& f = open_form();
  f.timer().stop();
  set_board(blue_row_and_one);
  QTimer::singleShot(20, &f, [&] {
    f.Timer1_Timer();  // medium balls on the row
    f.game_action(game_item::new_game)->trigger();
  });
  press(13);
  press(4);
  EXPECT_FALSE(g().turn_waiting());
  EXPECT_EQ(g().removing(), flag_false);
  for (int i = 0; i < 6; ++i) f.Timer1_Timer();
  // The new game's board, with no frame of the old removal painted over it.
  for (int k = 0; k < cells; ++k) EXPECT_EQ(f.cell(k)->sprite(), g().board()[k]) << k;
  EXPECT_EQ(g().ball_count(), 5);
  EXPECT_EQ(balls_shown(f), 5);
  EXPECT_EQ(f.label("score_label0")->text(), QStringLiteral("0"));
  // The next removal starts from its first frame again.
  EXPECT_EQ(frames_of_blue_row(f), (std::vector<int>{10, 17, 0}));
}

TEST_F(form_test, finish_during_a_removal_ends_the_game_and_the_removal_plays_out) {
  zanbo_form& f = open_form();
  f.timer().stop();
  set_board(blue_row_and_one);
  // The five points take place 1 of the empty table: the name dialog, then the table.
  modal_script answers({
      [](QWidget* names) { QTest::keyClick(names, Qt::Key_Return); },
      [](QWidget* table) { QTest::keyClick(table, Qt::Key_Escape); },
  });
  QTimer::singleShot(20, &f, [&] { f.game_action(game_item::finish)->trigger(); });
  press(13);
  press(4);
  EXPECT_FALSE(g().turn_waiting());
  EXPECT_EQ(g().game_over(), flag_true);
  EXPECT_FALSE(f.game_action(game_item::finish)->isEnabled());
  EXPECT_FALSE(f.game_action(game_item::undo)->isEnabled());
  EXPECT_EQ(f.winners().winners[0].points, 5);
  for (int i = 0; i < 3; ++i) f.Timer1_Timer();
  EXPECT_EQ(g().removing(), flag_false);
  for (int k = 0; k < cells; ++k) EXPECT_EQ(f.cell(k)->sprite(), empty_tile) << k;
  EXPECT_EQ(g().ball_count(), 0);
}

TEST_F(form_test, exit_during_a_removal_saves_and_ends_the_program) {
  zanbo_form& f = open_form();
  f.timer().stop();
  set_board(blue_row_and_one);
  bool unloaded = false;
  QObject::connect(&f, &zanbo_form::unloaded, [&] { unloaded = true; });
  QTimer::singleShot(20, &f, [&] { f.game_action(game_item::exit)->trigger(); });
  press(13);
  press(4);
  EXPECT_TRUE(unloaded);
  EXPECT_FALSE(g().turn_waiting());
  EXPECT_TRUE(read_all(path("winzanbo.ini")).startsWith("[Main]\r\n"));
  EXPECT_EQ(g().ball_count(), 0);
}

TEST_F(form_test, presses_during_a_removal_are_ignored) {
  zanbo_form& f = open_form();
  f.timer().stop();
  set_board(board_with({{0, '3'}, {1, '3'}, {2, '3'}, {3, '3'}, {13, '3'}, {60, '2'}}));
  int selected_during = 99;
  QTimer::singleShot(20, &f, [&] {
    press(60);
    selected_during = g().selected();
    for (int i = 0; i < 3; ++i) f.Timer1_Timer();
  });
  press(13);
  press(4);
  EXPECT_EQ(selected_during, -1);
  EXPECT_EQ(g().selected(), -1);
}

}  // namespace
}  // namespace zanbo::testing

namespace zanbo::testing {
namespace {

// The clock's tick that places the 81st ball hands the game end to the event loop: its dialogs open
// after the tick has returned, with the clock still running under them (asleep: nothing moves
// there). No real position fills the
// board in the tick that ends a removal (a run takes five balls, a turn brings three), so the count
// is laid out five higher than the balls shown.
TEST_F(form_test, the_game_end_of_a_tick_runs_after_the_tick_with_the_clock_running) {
  zanbo_form& f = open_form();
  std::string b(81, '.');
  for (int k = 0; k < cells; ++k) b[k] = static_cast<char>('1' + (3 * row_of(k) + column_of(k)) % 7);
  for (int k : {36, 37, 38, 39}) b[k] = '1';  // red; the first new ball, red, lands on 40 and ends the row
  b[40] = '2';
  b[41] = '.';  // the only empty cell: the ball at 40 moves there
  set_board(b);
  st().next_balls = {red, green, blue};
  st().ball_count = 85;
  bool inside_the_tick = true, running = false, asleep = false;
  modal_script answers({
      [&](QWidget* box) {
        inside_the_tick = f.timer().in_tick();
        running = f.timer().isActive();
        asleep = f.timer().asleep();
        QTest::keyClick(box, Qt::Key_Return);
      },
      [](QWidget* table) { QTest::keyClick(table, Qt::Key_Escape); },
  });
  press(40);
  press(41);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.done() && QApplication::activeModalWidget() == nullptr; }, 10000));
  EXPECT_EQ(g().game_over(), flag_true);
  EXPECT_FALSE(inside_the_tick);
  EXPECT_TRUE(running);
  EXPECT_TRUE(asleep);
}

// The window unloads in the very tick whose last ball ends the game: the game end it handed to the
// event loop must not open its dialogs or touch the table after the exit's save.
TEST_F(form_test, a_game_end_due_when_the_window_unloads_does_not_run) {
  zanbo_form& f = open_form();
  std::string b(81, '.');
  for (int k = 0; k < cells; ++k) b[k] = static_cast<char>('1' + (3 * row_of(k) + column_of(k)) % 7);
  for (int k : {36, 37, 38, 39}) b[k] = '1';
  b[40] = '2';
  b[41] = '.';
  set_board(b);
  st().next_balls = {red, green, blue};
  st().ball_count = 85;
  st().score = 5;  // takes place 1 of the empty table, if the game end ever ran
  bool closed = false;
  QByteArray table_at_exit;
  QObject::connect(&f.timer(), &sleeping_timer::timeout, &f, [&] {
    if (g().game_over() != flag_true || closed) return;
    f.close();
    closed = true;
    table_at_exit = read_all(path("winzanbo.tbl"));
  });
  modal_script no_dialogs;  // any window that opens fails the test
  press(40);
  press(41);
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 10000)) << "the game did not end";
  QTest::qWait(300);
  EXPECT_EQ(no_dialogs.seen(), 0);
  EXPECT_EQ(read_all(path("winzanbo.tbl")), table_at_exit);
}

}  // namespace
}  // namespace zanbo::testing
