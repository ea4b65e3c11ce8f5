// The game end driven offscreen: the message box or the name dialog, then the table dialog.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "window/form/client_area.h"
#include "window/game_end/game_end.h"
#include "window/game_end/playername_form.h"
#include "records/winners_file.h"
#include "window/game_end/pending_entry.h"
#include "records/winners_store.h"
#include "window/game_end/table_form.h"
#include "window/game_end/table_reading.h"
#include "records/table_format.h"
#include "rules/headless_screen.h"
#include "tests/support/game_setup.h"
#include "tests/support/modal_script.h"

namespace zanbo {
namespace {

using ::zanbo::testing::modal_script;

// Keeps every record text the game end shows.
class fake_screen : public headless_screen {
 public:
  // The texts are kept in order and none is dropped, so an empty list proves that the record label
  // was never touched, and a list of one that it was set once.
  void set_record_text(const std::string& text) override { record_texts.push_back(text); }
  std::vector<std::string> record_texts;
};

// The game needs a source of draws. This one gives 0.0 each time, so nothing random enters a run;
// the tests set the score and the record by hand instead of playing.
class fixed_draws : public draws {
 public:
  double u() override { return 0.0; }
};

// Handles the events the key has posted before it returns, so that a check right after it, such as
// isVisible() after Escape, sees what the key did.
void press(QWidget* w, Qt::Key key) {
  QTest::keyClick(w, key);
  QCoreApplication::processEvents();
}

// QLineEdit inserts the text an event carries, not its key code, so each character goes along as
// text. Cyrillic letters have no named key: for 'и' the code is that of 'И', 0x418, and serves
// only to fill the argument.
void type_text(QWidget* w, const QString& text) {
  for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key(ch.toUpper().unicode()), QString(ch), {});
}

// Finds a label by name and row: "name_label" and 14 give "name_label_14". Rows count from 0, so
// that one is place 15. A row that is not there gives nullptr, which the callers do not check.
QLabel* label(QWidget* form, const char* name, int k) {
  return form->findChild<QLabel*>(QString::fromLatin1(name) + u'_' + QString::number(k));
}

// Which rows of a table dialog are painted red; every other row must be blue.
std::vector<int> red_rows(QWidget* form) {
  std::vector<int> red;
  for (int k = 0; k < 15; ++k) {
    // The name's colour stands for the row; the number and the score must have the same one, so a
    // row painted only in part fails here.
    const QColor c = label(form, "name_label", k)->palette().color(QPalette::WindowText);
    for (const char* n : {"number_label", "score_label"})
      EXPECT_EQ(label(form, n, k)->palette().color(QPalette::WindowText), c) << n << k;
    if (c == QColor(221, 0, 0)) {
      red.push_back(k);
    } else {
      EXPECT_EQ(c, QColor(0, 0, 255)) << k;
    }
  }
  // In ascending order, so comparing with {3} says both that row 3 is red and that no other row
  // is.
  return red;
}

// A test fills `table`, sets the score and record through `st`, lays out a modal_script and then
// calls finish(). The order of the members matters: the game refers to the screen and the draws,
// `st` to the game, and `pending` to the store, so each comes after what it refers to and is
// destroyed before it.
struct game_end : ::testing::Test {
  fake_screen scr;
  fixed_draws rnd;
  game g{scr, rnd};
  game_state& st = game_setup::of(g);
  winners_table table;
  QWidget owner;
  QTemporaryDir dir;
  winners_store store;
  pending_entry pending{store};
  game_end() {
    owner.resize(client_width, client_height);
    owner.show();
  }
  // The game end on a file that holds `table`, as the program runs it.
  void finish() {
    // The dialogs run inside finish_game(), which returns only when they are closed, so the script
    // that closes them must exist before this is called. A failed ASSERT leaves finish() alone,
    // not the test that called it.
    const QString path = dir.filePath(QStringLiteral("winzanbo.tbl"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(table_bytes(table)), table_bytes_size);
    // Closing flushes what QFile still buffers. The store reads the file by its path, and would
    // otherwise find it short.
    f.close();
    store.load(path);
    follow(finish_game(&owner, store, pending, g.score()).record);
    // From here on `table` is the outcome, no longer the input: the tests read places, names and
    // winners_dirty from it after finish().
    table = store.table();
  }
  // The record on the main window, as the window keeps it: changed only when place 1 has.
  void follow(int16 record) {
    // Without this condition a game that leaves place 1 as it was would still set the label, and
    // the tests that expect no record text would fail.
    if (record != g.record()) g.set_record(record);
  }
  // A file that cannot be opened gives an empty array, which never equals a table's bytes, so a
  // comparison with it fails instead of passing by chance.
  QByteArray file_now() {
    QFile f(dir.filePath(QStringLiteral("winzanbo.tbl")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(game_end, no_place_shows_the_message_box_then_the_table_with_no_red_row) {
  // An equal score ranks below those already there. 0 only ties with the fifteen empty places,
  // which hold 0 points each, and so gets no place.
  st.score = 0;
  // One step for each dialog, in the order they open. Each step has to close its dialog, or
  // finish() would stay in that dialog's event loop.
  modal_script script({
      [](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Вы не попали в таблицу победителей."));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Игра окончена"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        press(w, Qt::Key_Return);
      },
      [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Таблица победителей"));
        EXPECT_TRUE(red_rows(w).empty());
        EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("waiting_label"))->isHidden()) << "no entry waits";
        EXPECT_EQ(w->accessibleDescription(), QString());
        press(w, Qt::Key_Return);
      },
  });
  finish();
  // The checks inside the steps count only if the steps ran; this shows that both dialogs did
  // appear.
  EXPECT_EQ(script.seen(), 2);
  EXPECT_FALSE(store.entry_waits());
  EXPECT_FALSE(table.winners_dirty);
  EXPECT_EQ(store.new_entry(), -1);
  EXPECT_EQ(g.record(), 0);
  EXPECT_TRUE(scr.record_texts.empty());
}

// A style that gives dialogs' standard buttons their icons (as the desktop's does under X; the
// offscreen one gives none), for the test's run.
class buttons_with_icons final : public QProxyStyle {
 public:
  // The base style is made anew from its name, not taken from the application: QProxyStyle owns
  // its base, and setStyle() deletes the application's old style, so sharing that one would leave
  // the proxy with a deleted base.
  buttons_with_icons() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

TEST_F(game_end, the_message_box_ok_is_plain_text_as_every_other_ok) {
  // Read before the proxy is put in, as the way back to the style the run began with.
  const QString style = QApplication::style()->name();
  QApplication::setStyle(new buttons_with_icons);
  st.score = 0;
  // Starts as false, so the test also fails if the step that reads the icon never runs.
  bool plain = false;
  modal_script script({
      [&](QWidget* w) {
        plain = qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->icon().isNull();
        press(w, Qt::Key_Return);
      },
      [](QWidget* w) { press(w, Qt::Key_Return); },
  });
  finish();
  // The application is shared by the tests that follow, so the first style is put back. setStyle()
  // deletes the proxy, which it has owned since it was set.
  QApplication::setStyle(QStyleFactory::create(style));
  EXPECT_EQ(script.seen(), 2);
  EXPECT_TRUE(plain) << "OK shows the style's icon";
}

TEST_F(game_end, a_place_asks_for_the_name_and_shows_its_row_in_red) {
  // A full table, 15 points down to 1. A score of 16 goes in at index 0 and moves the others down
  // by one: index 13, with 15 - 13 = 2 points, becomes the last, and the old last with 1 point
  // drops out.
  for (int k = 0; k < 15; ++k) table.winners[k].points = static_cast<int16>(15 - k);
  table.winners[14].name = QStringLiteral("old fifteenth       ");
  st.score = 16;
  st.record = 15;
  bool record_unchanged_while_open = false;
  modal_script script({
      [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Введите имя игрока"));
        EXPECT_TRUE(owner.isAncestorOf(w) || w->parentWidget() == &owner);
        // Read while the name is being asked for, since by the time finish() returns the record
        // has already moved to 16.
        record_unchanged_while_open = g.record() == 15;
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("nametext"));
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->text().isEmpty());
        type_text(edit, QStringLiteral("Игрок"));
        press(edit, Qt::Key_Return);
      },
      [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Таблица победителей"));
        EXPECT_EQ(red_rows(w), std::vector<int>{0});
        // The five letters typed are filled up with blanks to twenty characters, the length at
        // which names are kept.
        EXPECT_EQ(label(w, "name_label", 0)->text(), QStringLiteral("Игрок               "));
        EXPECT_EQ(label(w, "score_label", 0)->text(), QStringLiteral(" 16"));
        EXPECT_EQ(label(w, "number_label", 14)->text(), QStringLiteral("15"));
        EXPECT_EQ(label(w, "score_label", 14)->text(), QStringLiteral(" 2"));
        press(w, Qt::Key_Escape);
      },
  });
  finish();
  EXPECT_EQ(script.seen(), 2);
  EXPECT_TRUE(record_unchanged_while_open);
  EXPECT_EQ(store.new_entry(), 0);
  EXPECT_FALSE(table.winners_dirty) << "written at once";
  // The file is read again after finish() and compared whole, so the entry, its name and the
  // places moved down must all have been written by then.
  EXPECT_EQ(file_now(), table_bytes(table));
  EXPECT_EQ(table.winners[0].name, QStringLiteral("Игрок               "));
  EXPECT_EQ(table.winners[1].points, 15);
  EXPECT_EQ(table.winners[14].points, 2);  // the old fifteenth is gone
  EXPECT_EQ(g.record(), 16);
  EXPECT_EQ(scr.record_texts, std::vector<std::string>{" 16"});
}

TEST_F(game_end, name_dialog_ignores_esc_and_keeps_twenty_of_twenty_five_characters) {
  // The score of 300 ties with two places and goes below both: indices 1 and 2 keep theirs, the
  // new entry takes index 3, and the 100 moves to index 4.
  table.winners[0].points = 500;
  table.winners[1].points = 300;
  table.winners[2].points = 300;
  table.winners[3].points = 100;
  st.score = 300;
  st.record = 500;
  modal_script script({
      [](QWidget* w) {
        // Escape closes a QDialog by default. Here the dialog must stay visible and modal, so a
        // place cannot be left without passing through the name.
        press(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("nametext"));
        type_text(edit, QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧ"));
        w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
      },
      [](QWidget* w) {
        EXPECT_EQ(red_rows(w), std::vector<int>{3});
        press(w, Qt::Key_Return);
      },
  });
  finish();
  EXPECT_EQ(script.seen(), 2);
  // The first twenty letters typed, up to 'У'; the ones from 'Ф' on are not kept.
  EXPECT_EQ(table.winners[3].name, QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУ"));
  EXPECT_EQ(table.winners[4].points, 100);
  EXPECT_EQ(g.record(), 500);  // not beaten: the label is left alone
  EXPECT_TRUE(scr.record_texts.empty());
}

TEST_F(game_end, empty_name_is_twenty_blanks_and_a_score_equal_to_the_record_leaves_it) {
  st.score = 7;
  st.record = 7;
  // Key_Enter is the keypad's key, apart from Key_Return, and must accept the name as well.
  modal_script script({
      [](QWidget* w) { press(w->findChild<QLineEdit*>(QStringLiteral("nametext")), Qt::Key_Enter); },
      [](QWidget* w) { press(w, Qt::Key_Escape); },
  });
  finish();
  EXPECT_EQ(table.winners[0].name, QString(20, QChar(u' ')));
  // The entry takes place 1 with 7 points, but the record is 7 already, so follow() has nothing to
  // change.
  EXPECT_TRUE(scr.record_texts.empty());
}

TEST_F(game_end, the_table_from_the_menu_is_the_file_as_another_game_left_it) {
  st.score = 40;
  // The first two steps belong to finish(), the third to show_current_table() further down, so one
  // script must outlive both calls.
  modal_script script({
      [](QWidget* w) {
        type_text(w->findChild<QLineEdit*>(QStringLiteral("nametext")), QStringLiteral("Мой"));
        press(w, Qt::Key_Return);
      },
      [](QWidget* w) { press(w, Qt::Key_Escape); },
      [](QWidget* w) {
        EXPECT_EQ(label(w, "name_label", 0)->text(), fitted_name(QStringLiteral("Другой")));
        EXPECT_EQ(label(w, "name_label", 1)->text(), fitted_name(QStringLiteral("Мой")));
        EXPECT_EQ(red_rows(w), std::vector<int>{1}) << "this game's entry, where it stands now";
        press(w, Qt::Key_Escape);
      },
  });
  finish();
  ASSERT_EQ(store.new_entry(), 0);
  ASSERT_EQ(scr.record_texts, std::vector<std::string>{" 40"});

  // Another game in the same folder ends with a better score.
  winners_file other;
  // The other game has a winners_file and a table of its own; the two games meet only in the file
  // on disk.
  winners_table theirs = other.load(dir.filePath(QStringLiteral("winzanbo.tbl")));
  ASSERT_EQ(other.enter(theirs, 90), 0);
  other.name_entry(theirs, QStringLiteral("Другой"));

  // Nothing tells the store about the other game's entry, so the 90 can reach the dialog and the
  // returned record only by the file being read again.
  follow(show_current_table(&owner, store, pending));
  table = store.table();
  EXPECT_EQ(script.seen(), 3);
  // This game's entry was at index 0 and the 90 went in above it, so its index has to move along
  // with it, or the red row would mark the other player.
  EXPECT_EQ(store.new_entry(), 1);
  EXPECT_EQ(table_bytes(table), file_now());
  EXPECT_EQ(scr.record_texts, (std::vector<std::string>{" 40", " 90"})) << "the record follows place 1";
}

TEST_F(game_end, table_from_the_menu_shows_names_up_to_their_first_zero_character) {
  // Three letters and seventeen zero characters make the usual twenty, but only the letters may
  // reach the label.
  table.winners[2].name = QStringLiteral("Ann") + QString(17, QChar(0));
  modal_script script({[](QWidget* w) {
    EXPECT_EQ(red_rows(w), std::vector<int>{2});
    EXPECT_EQ(label(w, "name_label", 2)->text(), QStringLiteral("Ann"));
    EXPECT_EQ(label(w, "name_label", 3)->text(), QString());
    EXPECT_EQ(label(w, "score_label", 3)->text(), QStringLiteral(" 0"));
    press(w, Qt::Key_Escape);
  }});
  // The table goes straight to the dialog, with neither store nor file, and index 2 is given as
  // the new entry, hence the one red row.
  show_winners_table(&owner, table, 2);
}

// The dialogs are built but never run, so no script is needed to close them.
TEST(dialogs, layout_in_pixels_and_no_close_box) {
  QWidget owner;
  const winners_list winners;
  playername_form names(&owner);
  table_form tables(&owner, winners, -1);
  EXPECT_EQ(names.size(), QSize(230, 92));
  EXPECT_EQ(tables.size(), QSize(286, 418));
  EXPECT_EQ(names.findChild<QLineEdit*>(QStringLiteral("nametext"))->geometry(), QRect(15, 8, 200, 24));
  EXPECT_EQ(names.findChild<QPushButton*>(QStringLiteral("Command1"))->geometry(), QRect(80, 56, 70, 25));
  EXPECT_EQ(label(&tables, "number_label", 14)->geometry(), QRect(8, 352, 17, 17));
  EXPECT_EQ(label(&tables, "name_label", 14)->geometry(), QRect(40, 352, 185, 17));
  EXPECT_EQ(label(&tables, "score_label", 14)->geometry(), QRect(232, 352, 47, 17));
  // The button is centred: 99 + 88 / 2 = 143, half of the width of 286. In the name dialog
  // likewise 80 + 70 / 2 = 115, half of 230.
  EXPECT_EQ(tables.findChild<QPushButton*>(QStringLiteral("Command1"))->geometry(), QRect(99, 384, 88, 25));
  for (QDialog* d : {static_cast<QDialog*>(&names), static_cast<QDialog*>(&tables)}) {
    const Qt::WindowFlags f = d->windowFlags();
    // None of the three hints may be set; the expression is nonzero as soon as one of them is.
    EXPECT_FALSE(f & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
    // As the default button it is pressed by Return, which the scripts rely on.
    EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("Command1"))->isDefault());
  }
  const QFont font = label(&tables, "name_label", 0)->font();
  EXPECT_TRUE(font.bold());
  EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
}

TEST(dialogs, centred_over_the_owner) {
  QWidget owner;
  // Away from the screen's corner, so a dialog left at 0,0 could not pass for a centred one.
  owner.setGeometry(300, 200, client_width, client_height);
  owner.show();
  QPoint centre;
  modal_script script({[&](QWidget* w) {
    // Taken before the key closes the dialog, while its frame is where the user would see it.
    centre = w->frameGeometry().center();
    press(w, Qt::Key_Return);
  }});
  show_winners_table(&owner, winners_table{}, -1);
  // Halving odd sizes can shift a centre by a pixel on each axis, so a distance of 2 in all is let
  // through.
  EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2);
}

// A screen reader reads each row of the table from its place label, the new place in words, and a run
// of places nobody has taken as one.
TEST(dialogs, table_rows_read_as_one_text_each_and_the_new_place_is_told) {
  winners_list winners{};
  // A blank name with 0 points is how a place nobody has taken looks; the two set below are filled
  // up to the same twenty characters.
  for (auto& w : winners) w.name = QString(20, u' ');
  winners[0] = {QStringLiteral("Ann") + QString(17, u' '), 12};
  winners[1] = {QStringLiteral("Иван Петров") + QString(9, u' '), -3};
  table_form placed(nullptr, winners, 1);
  EXPECT_EQ(label(&placed, "number_label", 0)->accessibleName(), QStringLiteral("Место 1: Ann, 12"));
  EXPECT_EQ(label(&placed, "number_label", 1)->accessibleName(),
            QStringLiteral("Место 2: Иван Петров, -3, ваше место"));
  EXPECT_EQ(label(&placed, "number_label", 2)->accessibleName(), QStringLiteral("Места 3–15: пусто"));
  EXPECT_EQ(placed.accessibleDescription(), QString()) << "the place read twice";
  // What the table shows stays as it is: every place's number, name and score.
  for (int k = 0; k < 15; ++k) EXPECT_EQ(label(&placed, "number_label", k)->text(), QString::number(k + 1)) << k;
  EXPECT_EQ(label(&placed, "score_label", 14)->text(), QStringLiteral(" 0"));
  // The name and score labels are not in the tree, nor the places read with the run before them: two
  // rows, the run, and the OK button.
  QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&placed);
  ASSERT_EQ(dialog->childCount(), 4);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(dialog->child(k)->text(QAccessible::Name), label(&placed, "number_label", k)->accessibleName()) << k;
    // child() and indexOfChild() must agree although labels are left out of the tree: an index
    // counted over all the labels would differ from the position a screen reader walks by.
    EXPECT_EQ(dialog->indexOfChild(dialog->child(k)), k);
  }
  EXPECT_EQ(dialog->child(3)->role(), QAccessible::Button);
  // The same list without a new entry: the second row loses its "ваше место", so those words come
  // from the index and not from the entry itself.
  table_form from_menu(nullptr, winners, -1);
  EXPECT_EQ(from_menu.accessibleDescription(), QString());
  EXPECT_EQ(label(&from_menu, "number_label", 1)->accessibleName(), QStringLiteral("Место 2: Иван Петров, -3"));

  playername_form names(nullptr);
  EXPECT_EQ(names.findChild<QLineEdit*>()->accessibleName(), QStringLiteral("Имя игрока"));
}

TEST(table_reading, runs_of_empty_places_are_read_as_one) {
  // Each case: the places taken (by index, 'x' a name with points, '0' a name with none, '.' nobody),
  // the new entry, and what each place's label says ("" for a place read with the run before it).
  const struct {
    const char* places;
    // Counted from 0, with -1 for none, while the texts count from 1: 3 is read as "Место 4".
    int16 new_entry;
    std::vector<std::string> read;
  } cases[] = {
      {"xx.............", -1, {"Место 1: A, 5", "Место 2: A, 5", "Места 3–15: пусто"}},
      {"...............", -1, {"Места 1–15: пусто"}},
      {"..............x", -1, {"Места 1–14: пусто", "Место 15: A, 5"}},
      {"x.x.0..........", -1, {"Место 1: A, 5", "Место 2: пусто", "Место 3: A, 5", "Место 4: пусто",
                               "Место 5: A, 0", "Места 6–15: пусто"}},
      // This game's own blank entry of 0 is a place taken and splits the run.
      {"x..............", 3, {"Место 1: A, 5", "Места 2–3: пусто", "Место 4: 0, ваше место",
                              "Места 5–15: пусто"}},
      {"xxxxxxxxxxxxxx.", 0, {"Место 1: A, 5, ваше место", "Место 2: A, 5", "Место 3: A, 5", "Место 4: A, 5",
                              "Место 5: A, 5", "Место 6: A, 5", "Место 7: A, 5", "Место 8: A, 5", "Место 9: A, 5",
                              "Место 10: A, 5", "Место 11: A, 5", "Место 12: A, 5", "Место 13: A, 5",
                              "Место 14: A, 5", "Место 15: пусто"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.places);
    winners_list winners{};
    for (int k = 0; k < 15; ++k) {
      const char p = c.places[k];
      // Both 'x' and '0' get the name A, with 5 and 0 points. The '0' shows that a name alone
      // makes a place taken, even with no points.
      winners[k] = {p == '.' ? QString(20, u' ') : QStringLiteral("A") + QString(19, u' '), int16(p == 'x' ? 5 : 0)};
    }
    std::vector<std::string> read;
    // There is a text for each place. The empty ones are dropped, so what is compared is the order
    // of the texts heard, not the index each one stands at.
    for (const QString& t : places_read_aloud(winners, c.new_entry))
      if (!t.isEmpty()) read.push_back(t.toStdString());
    EXPECT_EQ(read, c.read);
  }
}

}  // namespace
}  // namespace zanbo
