// The board's overview keys on the real window: what each key tells of a board, where the digits take
// the cursor, the same physical keys in any layout, and keys that do nothing while the board is busy.
#include <QAccessible>
#include <QKeyEvent>
#include <QRegularExpression>

#include <fstream>
#include <iterator>

#include "form_fixture.h"
#include "window/form/board_overview.h"
#include "window/form/overview_keys.h"

namespace zanbo::testing {
namespace {

// The board most cases read: reds at r1c1, r3c3, r5c5, r8c1, r9c1; a blue at r3c7; yellows at r7c1-2.
const std::string board_rows =
    "1........"
    "........."
    "..1...3.."
    "........."
    "....1...."
    "........."
    "77......."
    "1........"
    "1........";

// A key as a keyboard in the Russian layout types it; Latin letters and digits as they are.
void type(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::sendKeyEvent(QTest::Click, w, key, text, modifiers);
}

class overview_keys_test : public form_fixture {
 protected:
  // The keyboard's cursor shown and walked to `cell` by the arrows.
  void put_cursor(int cell) {
    if (form().cursor_cell() < 0) type(keys(), Qt::Key_Right, QString());
    while (column_of(form().cursor_cell()) < column_of(cell)) type(keys(), Qt::Key_Right, QString());
    while (column_of(form().cursor_cell()) > column_of(cell)) type(keys(), Qt::Key_Left, QString());
    while (row_of(form().cursor_cell()) < row_of(cell)) type(keys(), Qt::Key_Down, QString());
    while (row_of(form().cursor_cell()) > row_of(cell)) type(keys(), Qt::Key_Up, QString());
  }
  zanbo_form& open() {
    zanbo_form& f = open_form();
    set_board(board_rows);
    st().score = 12;
    st().next_balls = {blue, yellow, cyan};
    return f;
  }
  QWidget* keys() { return form().centralWidget(); }
  QString notice() { return form().board()->status()->notice(); }
  // What the next key tells; a key that tells nothing leaves this mark.
  void clear_notice() { form().board()->tell(QStringLiteral("—")); }
  QString told_after(Qt::Key key, const QString& text) {
    clear_notice();
    type(keys(), key, text);
    return notice();
  }
};

TEST_F(overview_keys_test, each_letter_key_reads_the_board_at_once) {
  open();
  const struct {
    const char* what;
    int cursor;  // -1: hidden
    Qt::Key key;
    const char16_t* text;
    bool previews;
    const char16_t* told;
  } cases[] = {
      {"the cursor's row", 20, Qt::Key(0x420), u"р", true, u"Ряд 3: пусто 2, красный, пусто 3, синий, пусто 2."},
      {"a row of one run each", 54, Qt::Key(0x420), u"р", true, u"Ряд 7: жёлтый 2, пусто 7."},
      {"the cursor's column", 20, Qt::Key(0x41A), u"к", true, u"Столбец 3: пусто 2, красный, пусто 6."},
      {"a column with a run of balls", 0, Qt::Key(0x41A), u"к", true,
       u"Столбец 1: красный, пусто 5, жёлтый, красный 2."},
      {"with the cursor hidden, the row it shows on first", -1, Qt::Key(0x420), u"р", true,
       u"Ряд 5: пусто 4, красный, пусто 4."},
      {"every ball by colour", 20, Qt::Key(0x428), u"ш", true,
       u"Красные: ряд 1, столбец 1; ряд 3, столбец 3; ряд 5, столбец 5; ряд 8, столбец 1; ряд 9, столбец 1. "
       u"Синий: ряд 3, столбец 7. Жёлтые: ряд 7, столбец 1; ряд 7, столбец 2. Пусто: 73."},
      {"the score and the announced colours", 20, Qt::Key(0x427), u"ч", true,
       u"Счёт: 12. Следующие: синий, жёлтый, голубой."},
      {"the score alone while the previews are hidden", 20, Qt::Key(0x427), u"ч", false, u"Счёт: 12."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.cursor >= 0) {
      put_cursor(c.cursor);
    } else {
      QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(form().cell(0), &move);  // the mouse hides the cursor
      ASSERT_EQ(form().cursor_cell(), -1);
    }
    st().show_next = c.previews;
    EXPECT_EQ(told_after(c.key, QString::fromUtf16(c.text)), QString::fromUtf16(c.told));
    EXPECT_EQ(form().cursor_cell(), c.cursor) << "a reading moved the cursor";
  }
}

TEST_F(overview_keys_test, digits_take_the_cursor_to_the_next_ball_of_their_colour_and_round) {
  zanbo_form& f = open();
  const struct {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int cursor_after;   // where the cursor stands then
    const char* told;   // what is told besides a cursor move; "" for nothing
  } steps[] = {
      {"with no cursor yet, the first red from the first cell", Qt::Key_1, Qt::NoModifier, 0, ""},
      {"the next red in reading order", Qt::Key_1, Qt::NoModifier, 20, ""},
      {"the keypad's digit is the same key", Qt::Key_1, Qt::KeypadModifier, 40, ""},
      {"the only blue", Qt::Key_3, Qt::NoModifier, 24, ""},
      {"the only blue is under the cursor: its name again", Qt::Key_3, Qt::NoModifier, 24,
       "ряд 3, столбец 7: синий шар"},
      {"no green on the board", Qt::Key_2, Qt::NoModifier, 24, "Зелёных шаров нет."},
      {"no magenta", Qt::Key_4, Qt::NoModifier, 24, "Фиолетовых шаров нет."},
      {"the next yellow", Qt::Key_7, Qt::NoModifier, 54, ""},
      {"the next empty cell", Qt::Key_0, Qt::NoModifier, 56, ""},
      {"the last red, then round to the first", Qt::Key_1, Qt::KeypadModifier, 63, ""},
      {"", Qt::Key_1, Qt::NoModifier, 72, ""},
      {"", Qt::Key_1, Qt::NoModifier, 0, ""},
  };
  const auto board_before = g().board();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    clear_notice();
    type(keys(), s.key, QString(QChar(u'0' + (s.key - Qt::Key_0))), s.modifiers);
    EXPECT_EQ(f.cursor_cell(), s.cursor_after);
    EXPECT_TRUE(f.cell(s.cursor_after)->cursor_shown());
    EXPECT_EQ(notice(), *s.told ? QString::fromUtf8(s.told) : QStringLiteral("—"));
  }
  EXPECT_EQ(g().board(), board_before);
  EXPECT_EQ(g().selected(), -1) << "a digit pressed a cell";
  // On a full board there is no empty cell to go to; 8 and 9 are no overview keys.
  set_board(std::string(81, '5'));
  EXPECT_EQ(told_after(Qt::Key_0, QStringLiteral("0")), QStringLiteral("Пустых клеток нет."));
  EXPECT_EQ(told_after(Qt::Key_8, QStringLiteral("8")), QStringLiteral("—"));
}

TEST_F(overview_keys_test, the_same_physical_keys_in_any_layout) {
  open();
  type(keys(), Qt::Key_Right, QString());
  const QString row = row_reading(g(), row_of(form().cursor_cell()));
  // Typed in the Russian group, in a Latin one (no key code offscreen: by the US letter), and where the
  // platform gives the key code (43, the key of Р and H) with a layout that puts another letter there.
  EXPECT_EQ(told_after(Qt::Key(0x420), QStringLiteral("р")), row);
  EXPECT_EQ(told_after(Qt::Key_H, QStringLiteral("h")), row);
  clear_notice();
  QKeyEvent dvorak(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, 43, 0, 0, QStringLiteral("d"));
  QApplication::sendEvent(keys(), &dvorak);
  EXPECT_EQ(notice(), row);
  EXPECT_EQ(told_after(Qt::Key(0x420), QStringLiteral("Р")), row) << "with Caps Lock";
  // With Ctrl or Alt the letters are no overview keys (Alt+letter opens the menus).
  clear_notice();
  type(keys(), Qt::Key_H, QStringLiteral("h"), Qt::ControlModifier);
  EXPECT_EQ(notice(), QStringLiteral("—"));
  EXPECT_EQ(overview_request_of(QKeyEvent(QEvent::KeyPress, Qt::Key_I, Qt::AltModifier, 31, 0, 0, QString())).what,
            overview_request::kind::none);
}

TEST_F(overview_keys_test, nothing_while_a_removal_runs_or_a_dialog_is_open_and_no_ball_moves) {
  zanbo_form& f = open();
  // A move that completes reds r5c1..r5c5: the removal runs for three ticks.
  std::string rows = std::string(81, '.');
  for (int k : {36, 37, 38, 39, 0}) rows[k] = '1';
  set_board(rows);
  put_cursor(0);
  type(keys(), Qt::Key_Space, QStringLiteral(" "));
  put_cursor(40);
  const int cursor = f.cursor_cell();
  type(keys(), Qt::Key_Space, QStringLiteral(" "));
  ASSERT_NE(g().removing(), 0);
  for (auto [key, text] : {std::pair{Qt::Key_1, "1"}, {Qt::Key_0, "0"}, {Qt::Key(0x420), "р"}, {Qt::Key(0x428), "ш"}}) {
    EXPECT_EQ(told_after(key, QString::fromUtf8(text)), QStringLiteral("—")) << text;
    EXPECT_EQ(f.cursor_cell(), cursor) << text;
  }
  let_the_turn_end(f);
  ASSERT_EQ(g().removing(), 0);
  // Under the about box the window's keys do nothing either.
  bool answered = false;
  modal_script script({[&](QWidget* box) {
    for (auto [key, text] : {std::pair{Qt::Key_1, "1"}, {Qt::Key(0x427), "ч"}}) {
      EXPECT_EQ(told_after(key, QString::fromUtf8(text)), QStringLiteral("—")) << text;
      EXPECT_EQ(f.cursor_cell(), cursor) << text;
    }
    answered = true;
    QTest::keyClick(box, Qt::Key_Escape);
  }});
  f.help_action(help_item::about)->trigger();
  EXPECT_TRUE(answered);
  // Once the board is free again they answer, and a selected ball stays selected.
  set_board(board_rows);
  press(0);
  EXPECT_EQ(told_after(Qt::Key(0x427), QStringLiteral("ч")).left(5), QStringLiteral("Счёт:"));
  type(keys(), Qt::Key_3, QStringLiteral("3"));
  type(keys(), Qt::Key_0, QStringLiteral("0"));
  EXPECT_EQ(g().selected(), 0);
  EXPECT_EQ(g().board()[0], red);
}

TEST_F(overview_keys_test, the_board_and_the_help_list_every_key) {
  zanbo_form& f = open();
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(f.board());
  const QString description = board->text(QAccessible::Description);
  EXPECT_TRUE(description.startsWith(QStringLiteral("9 рядов, 9 столбцов. "))) << description.toStdString();
  for (const char* colour : {"1 красный", "2 зелёный", "3 синий", "4 фиолетовый", "5 голубой", "6 коричневый",
                             "7 жёлтый", "0 — следующая пустая клетка"})
    EXPECT_TRUE(description.contains(QString::fromUtf8(colour))) << colour;
  // Each letter the description names is a key that answers.
  const QRegularExpression letter_key(QStringLiteral("(?<!\\w)(\\w) — "),
                                      QRegularExpression::UseUnicodePropertiesOption);
  int letters = 0;
  std::ifstream in(ZANBO_HELP_SOURCE);
  ASSERT_TRUE(in) << ZANBO_HELP_SOURCE;
  const QString help = QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
  for (auto it = letter_key.globalMatch(description); it.hasNext();) {
    const QChar letter = it.next().captured(1)[0];
    if (letter.script() != QChar::Script_Cyrillic) continue;
    ++letters;
    clear_notice();
    type(keys(), Qt::Key(letter.unicode()), QString(letter.toLower()));
    EXPECT_NE(notice(), QStringLiteral("—")) << QString(letter).toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("<td>%1</td>").arg(letter))) << QString(letter).toStdString();
  }
  EXPECT_EQ(letters, 4);
  for (const char* row : {"<td>1–7</td>", "<td>0</td>"}) EXPECT_TRUE(help.contains(QString::fromUtf8(row))) << row;
}

}  // namespace
}  // namespace zanbo::testing
