// Every menu command of the main window, with the dialogs it opens answered by the test.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "form_fixture.h"
#include "window/presentation/help_launcher.h"
#include "window/version.h"

namespace zanbo::testing {
namespace {

using menu_test = form_fixture;

// An unopenable file reads as an empty array, so a file that was never written fails the content
// checks below instead of stopping the test.
QByteArray read_all(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(menu_test, new_game_lays_a_fresh_board_and_drops_the_selection) {
  zanbo_form& f = open_form();
  std::string b(81, '.');
  b[7] = '4';
  set_board(b);
  press(7);
  // Set directly in the state, with no line played for it, so that the reset to 0 checked below
  // has something to undo.
  st().score = 40;
  f.game_action(game_item::new_game)->trigger();
  EXPECT_EQ(g().selected(), -1);
  EXPECT_EQ(g().score(), 0);
  // Five balls where the hand-laid board held one: the cells were redrawn from the new board, not
  // merely cleared.
  EXPECT_EQ(balls_shown(f), 5);
  EXPECT_EQ(f.label("score_label0")->text(), QStringLiteral("0"));
  EXPECT_FALSE(f.game_action(game_item::undo)->isEnabled());
}

// One ball crosses an otherwise empty board, so its way is free. With the three new balls there
// are four at most, too few for a line of five, so nothing is removed and the score stays 0.
TEST_F(menu_test, undo_takes_back_the_move_and_shows_the_score_with_its_blank) {
  zanbo_form& f = open_form();
  std::string b(81, '.');
  b[0] = '2';
  set_board(b);
  const auto before = g().board();
  press(0);
  press(80);
  ASSERT_TRUE(f.game_action(game_item::undo)->isEnabled());
  f.game_action(game_item::undo)->trigger();
  EXPECT_EQ(g().board(), before);
  EXPECT_EQ(f.cell(0)->sprite(), 2);
  // The three balls that came after the move must go too, not just the moved ball return to its
  // corner.
  EXPECT_EQ(balls_shown(f), 1);
  // After an undo the score text has a leading blank, unlike the bare "0" that a new game shows.
  EXPECT_EQ(f.label("score_label0")->text(), QStringLiteral(" 0"));
  EXPECT_FALSE(f.game_action(game_item::undo)->isEnabled());
}

TEST_F(menu_test, sound_toggle_keeps_check_mark_and_flag_together_and_is_saved) {
  zanbo_form& f = open_form();
  f.param_action(param_item::sound)->trigger();
  EXPECT_FALSE(f.param_action(param_item::sound)->isChecked());
  EXPECT_EQ(g().sound_on(), flag_false);
  f.param_action(param_item::sound)->trigger();
  EXPECT_TRUE(f.param_action(param_item::sound)->isChecked());
  EXPECT_EQ(g().sound_on(), flag_true);
  // A third toggle leaves the sound off, so the saved line must differ from the state the test
  // began with.
  f.param_action(param_item::sound)->trigger();
  f.close();
  // The line breaks on both sides pin the whole line, so a longer key or value that contains this
  // text does not match.
  EXPECT_TRUE(read_all(path("winzanbo.ini")).contains("\r\nSound = No\r\n"));
}

TEST_F(menu_test, preview_toggle_hides_and_shows_the_current_colours) {
  zanbo_form& f = open_form();
  f.param_action(param_item::show_next)->trigger();
  EXPECT_FALSE(f.param_action(param_item::show_next)->isChecked());
  EXPECT_FALSE(f.label("label1")->isVisible());
  for (int i = 0; i < next_count; ++i) EXPECT_FALSE(f.preview(i)->isVisible());
  std::string b(81, '.');
  b[0] = '2';
  set_board(b);
  press(0);
  press(80);  // three new balls and three new colours while hidden
  f.param_action(param_item::show_next)->trigger();
  for (int i = 0; i < next_count; ++i) {
    EXPECT_TRUE(f.preview(i)->isVisible());
    // The colours are compared with the game's current ones, because the move made while hidden
    // replaced them; sprites kept from before the hiding would be out of date.
    EXPECT_EQ(f.preview(i)->sprite(), g().next_balls()[i]);
  }
  f.close();
  EXPECT_TRUE(read_all(path("winzanbo.ini")).contains("\r\nNext = Yes\r\n"));
}

// The score is left at 0, which earns no place. The answers are set up before the command is
// triggered, because the checks right after it read what the two handlers stored, in the order the
// dialogs opened.
TEST_F(menu_test, finish_without_a_place_says_so_then_shows_the_table) {
  zanbo_form& f = open_form();
  QString message;
  QString message_title;
  QString table_title;
  modal_script answers({
      [&](QWidget* box) {
        // For any other kind of dialog the cast gives null and the message stays empty, which
        // fails the text check below.
        if (auto* m = qobject_cast<QMessageBox*>(box)) message = m->text();
        message_title = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Return);
      },
      [&](QWidget* table) {
        table_title = table->windowTitle();
        QTest::keyClick(table, Qt::Key_Escape);
      },
  });
  f.game_action(game_item::finish)->trigger();
  EXPECT_EQ(message, QStringLiteral("Вы не попали в таблицу победителей."));
  EXPECT_EQ(message_title, QStringLiteral("Игра окончена"));
  EXPECT_EQ(table_title, QStringLiteral("Таблица победителей"));
  EXPECT_EQ(g().game_over(), flag_true);
  EXPECT_FALSE(f.game_action(game_item::finish)->isEnabled());
  EXPECT_FALSE(f.game_action(game_item::undo)->isEnabled());
  EXPECT_EQ(f.label("score_label1")->text(), QStringLiteral(" 0"));
  std::string b(81, '.');
  b[0] = '2';
  set_board(b);
  // The flag is set once the ball is in place, so the press below lands on a ball that could be
  // selected in a running game; only the ended game explains why it is refused.
  st().game_over = flag_true;
  press(0);
  EXPECT_EQ(g().selected(), -1);  // the board takes no presses after the end
}

TEST_F(menu_test, finish_with_a_place_takes_the_name_and_raises_the_record) {
  zanbo_form& f = open_form();
  st().score = 50;
  modal_script answers({
      [&](QWidget* name_box) {
        auto* edit = name_box->findChild<QLineEdit*>();
        // A failed ASSERT here returns from this handler only; the test body goes on.
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("Игрок"));
        QTest::keyClick(edit, Qt::Key_Return);
      },
      [&](QWidget* table) { QTest::keyClick(table, Qt::Key_Return); },
  });
  f.game_action(game_item::finish)->trigger();
  // The name is kept padded with blanks to 20 characters: five letters and fifteen blanks.
  EXPECT_EQ(f.winners().winners[0].name, QStringLiteral("Игрок               "));
  EXPECT_EQ(f.winners().winners[0].points, 50);
  EXPECT_EQ(f.label("score_label1")->text(), QStringLiteral(" 50"));
  f.close();
  const QByteArray table = read_all(path("winzanbo.tbl"));
  ASSERT_EQ(table.size(), 330);
  // The file holds the name in Windows-1251, one byte for each Cyrillic letter, so five letters
  // take five bytes.
  EXPECT_EQ(table.left(5), QByteArray("\xC8\xE3\xF0\xEE\xEA"));
  // The points follow the 20-byte name, low byte first: 0x32 is 50. The explicit length is needed
  // because the array would otherwise end before the zero byte.
  EXPECT_EQ(table.mid(20, 2), QByteArray("\x32\x00", 2));
}

// The row of this game's entry is red in the table from the menu until the next new game.
TEST_F(menu_test, the_table_from_the_menu_shows_this_games_entry_until_a_new_game) {
  zanbo_form& f = open_form();
  st().score = 9;
  std::vector<QString> first_place;  // as a screen reader reads it, the red in words
  // Shared by all three showings of the table; each adds one reading, so the vector keeps them in
  // the order shown.
  auto table_read = [&](QWidget* table) {
    first_place.push_back(table->findChild<QLabel*>(QStringLiteral("number_label_0"))->accessibleName());
    QTest::keyClick(table, Qt::Key_Escape);
  };
  // The name dialog comes first and is accepted as it stands. The tables then come from the end of
  // the game, from the menu, and from the menu again after a new game.
  modal_script answers({[](QWidget* names) { QTest::keyClick(names, Qt::Key_Return); }, table_read, table_read,
                        table_read});
  f.game_action(game_item::finish)->trigger();
  f.param_action(param_item::winners_table)->trigger();
  f.game_action(game_item::new_game)->trigger();
  f.param_action(param_item::winners_table)->trigger();
  // A new game takes away only the mark: the entry itself stays first with its 9 points.
  EXPECT_EQ(first_place, (std::vector<QString>{QStringLiteral("Место 1: 9, ваше место"),
                                               QStringLiteral("Место 1: 9, ваше место"), QStringLiteral("Место 1: 9")}));
}

TEST_F(menu_test, winners_table_and_about_box_open_modally_and_close) {
  zanbo_form& f = open_form();
  QString title;
  QStringList labels;
  modal_script answers({
      [&](QWidget* w) {
        title = w->windowTitle();
        QTest::keyClick(w, Qt::Key_Escape);
      },
      [&](QWidget* w) {
        title = w->windowTitle();
        for (auto* l : w->findChildren<QLabel*>()) labels << l->text();
        QTest::keyClick(w, Qt::Key_Escape);
      },
  });
  f.param_action(param_item::winners_table)->trigger();
  // Checked before the next command, since the about box's handler overwrites the same variable.
  EXPECT_EQ(title, QStringLiteral("Таблица победителей"));

  f.help_action(help_item::about)->trigger();
  EXPECT_EQ(title, QStringLiteral("О программе"));
  EXPECT_TRUE(labels.contains(QStringLiteral("Игра Zanbo для Windows 95")));
  // Built from the program's own constant, so a change of version needs no change here.
  EXPECT_TRUE(labels.contains(QStringLiteral("версия %1").arg(QLatin1String(program_version))));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(menu_test, about_box_enter_on_ok_closes_it) {
  zanbo_form& f = open_form();
  bool had_default_ok = false;
  modal_script answers({[&](QWidget* w) {
    auto* ok = w->findChild<QPushButton*>(QStringLiteral("Command1_0"));
    // The null test comes first, so a missing button gives false rather than a crash.
    had_default_ok = ok != nullptr && ok->isDefault() && ok->text() == QStringLiteral("OK");
    // Enter goes to the dialog, not to the button, so it is the default button that has to answer
    // it.
    QTest::keyClick(w, Qt::Key_Return);
  }});
  f.help_action(help_item::about)->trigger();
  EXPECT_TRUE(had_default_ok);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(menu_test, help_file_starts_the_viewer_beside_the_game_that_blocks_nothing) {
  zanbo_form& f = open_form();
  f.help_action(help_item::help_file)->trigger();
  // Kept to compare with the process id after the second choice, which must be a different one.
  const pid_t viewer = help_viewer_pid();
  ASSERT_GT(viewer, 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The game goes on while the help is open.
  std::string b(81, '.');
  b[0] = '2';
  set_board(b);
  press(0);
  EXPECT_EQ(g().selected(), 0);
  // Chosen again, it starts a fresh viewer in place of the first.
  f.help_action(help_item::help_file)->trigger();
  EXPECT_NE(help_viewer_pid(), viewer);
  end_help();
}

TEST_F(menu_test, exit_saves_both_files_when_the_table_changed) {
  zanbo_form& f = open_form();
  // Seven points earn a place in the still empty table, so finishing the game changes it and there
  // is something to save on exit.
  st().score = 7;
  modal_script answers({
      [&](QWidget* name_box) { QTest::keyClick(name_box->findChild<QLineEdit*>(), Qt::Key_Return); },
      [&](QWidget* table) { QTest::keyClick(table, Qt::Key_Escape); },
  });
  f.game_action(game_item::finish)->trigger();
  bool unloaded = false;
  // Connected before the exit command, since a signal sent earlier than the connection would be
  // missed.
  QObject::connect(&f, &zanbo_form::unloaded, [&] { unloaded = true; });
  f.game_action(game_item::exit)->trigger();
  EXPECT_TRUE(unloaded);
  EXPECT_EQ(QFile(path("winzanbo.tbl")).size(), 330);
  EXPECT_TRUE(read_all(path("winzanbo.ini")).startsWith("[Main]\r\n"));
}

}  // namespace
}  // namespace zanbo::testing
