// Keyboard play and what screen readers are told.
#include <QAccessible>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <cmath>

#include "form_fixture.h"
#include "tests/support/reachability.h"

namespace zanbo::testing {
namespace {

using keyboard_test = form_fixture;

QString accessible_name(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a != nullptr ? a->text(QAccessible::Name) : QString();
}

void key(zanbo_form& f, Qt::Key k) { QTest::keyClick(f.centralWidget(), k); }

// Walks the keyboard cursor to `cell` with arrow keys and presses Space there.
void act_on(zanbo_form& f, int cell) {
  if (f.cursor_cell() < 0) key(f, Qt::Key_Right);
  while (column_of(f.cursor_cell()) < column_of(cell)) key(f, Qt::Key_Right);
  while (column_of(f.cursor_cell()) > column_of(cell)) key(f, Qt::Key_Left);
  while (row_of(f.cursor_cell()) < row_of(cell)) key(f, Qt::Key_Down);
  while (row_of(f.cursor_cell()) > row_of(cell)) key(f, Qt::Key_Up);
  key(f, Qt::Key_Space);
  let_the_turn_end(f);
}

TEST_F(keyboard_test, the_cursor_appears_on_the_first_arrow_and_hides_when_the_mouse_moves) {
  zanbo_form& f = open_form();
  std::string b(81, '.');
  b[0] = '1';
  set_board(b);
  EXPECT_EQ(f.cursor_cell(), -1);
  key(f, Qt::Key_Space);  // no cursor yet: nothing happens
  EXPECT_EQ(g().selected(), -1);
  key(f, Qt::Key_Up);
  EXPECT_EQ(f.cursor_cell(), 40);  // the centre, with no ball selected
  EXPECT_TRUE(f.cell(40)->cursor_shown());
  key(f, Qt::Key_Up);
  EXPECT_EQ(f.cursor_cell(), 31);
  EXPECT_FALSE(f.cell(40)->cursor_shown());
  QTest::mouseMove(f.cell(5), QPoint(10, 10));
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(f.cell(5), &move);
  EXPECT_EQ(f.cursor_cell(), -1);
  EXPECT_FALSE(f.cell(31)->cursor_shown());
  press(0);
  key(f, Qt::Key_Down);
  EXPECT_EQ(f.cursor_cell(), 0);  // starts on the selected ball
}

TEST_F(keyboard_test, the_cursor_stops_at_the_board_edges) {
  zanbo_form& f = open_form();
  key(f, Qt::Key_Left);
  for (int i = 0; i < 12; ++i) key(f, Qt::Key_Left);
  EXPECT_EQ(f.cursor_cell(), 36);
  for (int i = 0; i < 12; ++i) key(f, Qt::Key_Up);
  EXPECT_EQ(f.cursor_cell(), 0);
}

TEST_F(keyboard_test, the_keyboard_plays_a_whole_game_to_its_end) {
  zanbo_form& f = open_form();
  bool ended = false;
  // The game end: the name dialog (or the message box when the score has no place), then the table.
  modal_script answers({
      [&](QWidget* w) {
        if (auto* edit = w->findChild<QLineEdit*>()) edit->setText(QStringLiteral("Клавиатура"));
        QTest::keyClick(w, Qt::Key_Return);
      },
      [&](QWidget* w) {
        ended = w->windowTitle() == QStringLiteral("Таблица победителей");
        QTest::keyClick(w, Qt::Key_Return);
      },
  });
  int moves = 0;
  while (g().game_over() == 0 && moves < 400) {
    // Any ball that can reach any empty cell: select it and move there, by keys alone.
    bool moved = false;
    for (int from = 0; from < cells && !moved; ++from) {
      if (g().board()[from] == 0) continue;
      for (int to = 0; to < cells && !moved; ++to) {
        if (g().board()[to] != 0 || !reachable(g().board(), from, to))
          continue;
        act_on(f, from);
        ASSERT_EQ(g().selected(), from);
        act_on(f, to);
        moved = true;
      }
    }
    ASSERT_TRUE(moved || g().game_over() != 0);
    ++moves;
  }
  EXPECT_EQ(g().game_over(), flag_true);
  EXPECT_TRUE(ended);
}

TEST_F(keyboard_test, screen_readers_are_told_each_cell_and_the_previews) {
  zanbo_form& f = open_form();
  std::string b(81, '.');
  b[22] = '1';
  set_board(b);
  EXPECT_EQ(accessible_name(f.cell(22)), QStringLiteral("ряд 3, столбец 5: красный шар"));
  EXPECT_EQ(accessible_name(f.cell(0)), QStringLiteral("ряд 1, столбец 1: пусто"));
  press(22);
  EXPECT_EQ(accessible_name(f.cell(22)), QStringLiteral("ряд 3, столбец 5: красный шар, выбран"));
  f.report({.what = what_happened::kind::next_colours, .next = {3, 7, 5}});
  EXPECT_EQ(accessible_name(f.label("label1")), QStringLiteral("Следующие: синий, жёлтый, голубой"));
  EXPECT_EQ(accessible_name(f.preview(1)), QStringLiteral("Следующий 2: жёлтый"));
  f.set_score_text(" 12");
  EXPECT_EQ(accessible_name(f.label("score_label0")), QStringLiteral("Игрок: 12"));
  EXPECT_EQ(accessible_name(f.label("score_label1")), QStringLiteral("Победитель: 0"));
}

}  // namespace
}  // namespace zanbo::testing

namespace zanbo::testing {
namespace {

// Contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double contrast(QRgb a, QRgb b) {
  auto luminance = [](QRgb c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// On every sprite, the cursor is a frame at least 4 px deep on each side, and somewhere across it a
// pixel stands out from the picture it frames by a contrast of at least 4.5.
TEST(keyboard_cursor, is_thick_and_stands_out_on_every_tile_and_ball) {
  QWidget parent;
  picture_cell cell(0, &parent);
  for (int sprite = 0; sprite <= 21; ++sprite) {
    SCOPED_TRACE(sprite);
    cell.set_sprite(sprite);
    cell.set_cursor_shown(false);
    const QImage plain = cell.grab().toImage();
    cell.set_cursor_shown(true);
    const QImage framed = cell.grab().toImage();
    ASSERT_EQ(plain.size(), QSize(40, 40));
    // Across each side, from the edge inwards, at every fourth pixel along it.
    for (int along = 4; along < 36; along += 4) {
      const QPoint edges[4] = {{along, 0}, {along, 39}, {0, along}, {39, along}};
      const QPoint inward[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
      for (int side = 0; side < 4; ++side) {
        int depth = 0;
        while (depth < 20 && framed.pixel(edges[side] + inward[side] * depth) !=
                                 plain.pixel(edges[side] + inward[side] * depth))
          ++depth;
        EXPECT_GE(depth, 4) << "side " << side << " at " << along;
        const QRgb inside = plain.pixel(edges[side] + inward[side] * depth);
        double best = 1;
        for (int d = 0; d < depth; ++d) best = std::max(best, contrast(framed.pixel(edges[side] + inward[side] * d), inside));
        EXPECT_GE(best, 4.5) << "side " << side << " at " << along;
      }
    }
  }
}

}  // namespace
}  // namespace zanbo::testing
