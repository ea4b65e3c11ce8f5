// What a screen reader is told about the board: names from what each cell was shown, and one
// notice per turn built from the screen calls alone.
#include <gtest/gtest.h>

#include "rules/types.h"
#include "window/form/board_speech.h"

namespace zanbo::testing {
namespace {

// A board that has told its opening game, with a red ball on cell 0 and a blue one on cell 1.
board_speech opened() {
  board_speech s;
  s.show_cell(0, large_ball(red));
  s.show_cell(1, large_ball(blue));
  s.show_score(QStringLiteral("0"));
  for (int i = 0; i < 3; ++i) s.show_next(i, large_ball(green));
  s.summary();
  return s;
}

// The calls of one removal: the clock's three frames on `cells`.
void vanish(board_speech& s, std::initializer_list<int> cells, int colour) {
  for (int sprite : {medium_ball(colour), small_ball(colour), empty_tile}) {
    for (int k : cells) s.show_cell(k, sprite);
    EXPECT_EQ(s.removal_shown(), sprite != empty_tile);
  }
}

TEST(board_speech, names_follow_what_each_cell_was_shown) {
  board_speech s = opened();
  EXPECT_EQ(s.name(0), QStringLiteral("ряд 1, столбец 1: красный шар"));
  EXPECT_EQ(s.name(80), QStringLiteral("ряд 9, столбец 9: пусто"));
  s.begin(board_speech::turn::move);
  s.set_selected(0);
  EXPECT_EQ(s.name(0), QStringLiteral("ряд 1, столбец 1: красный шар, выбран"));
  // The selected ball blinks: its name does not change, and the blink is no removal.
  EXPECT_FALSE(s.show_cell(0, medium_ball(red)));
  EXPECT_FALSE(s.removal_shown());
  // The move: the arrival is shown first, then the ball leaves; the cell it left is no longer
  // selected although the window has not been told of the selection yet.
  s.begin(board_speech::turn::move);
  EXPECT_TRUE(s.show_cell(22, large_ball(red)));
  EXPECT_TRUE(s.show_cell(0, empty_tile));
  EXPECT_EQ(s.name(22), QStringLiteral("ряд 3, столбец 5: красный шар"));
  EXPECT_EQ(s.name(0), QStringLiteral("ряд 1, столбец 1: пусто"));
  EXPECT_EQ(s.selected(), -1);
  // A ball landing on the cell just left is not taken for the selected one.
  s.show_cell(0, large_ball(yellow));
  EXPECT_FALSE(s.shows_selected(0));
}

TEST(board_speech, one_notice_tells_what_a_turn_changed_by_itself) {
  struct step {
    const char* what;
    void (*turn)(board_speech&);
    const char* notice;
  };
  const step cases[] = {
      {"three balls land after a move",
       [](board_speech& s) {
         s.set_selected(0);
         s.begin(board_speech::turn::move);
         s.show_cell(9, large_ball(red));
         s.show_cell(0, empty_tile);
         s.show_cell(40, large_ball(cyan));
         s.show_next(0, large_ball(brown));
         s.show_cell(41, large_ball(green));
         s.show_next(1, large_ball(green));
         s.show_cell(80, large_ball(yellow));
         s.show_next(2, large_ball(green));
       },
       "Новые шары: ряд 5, столбец 5: голубой; ряд 5, столбец 6: зелёный; ряд 9, столбец 9: жёлтый. "
       "Следующие: коричневый, зелёный, зелёный."},
      {"the moved ball completes a run of five",
       [](board_speech& s) {
         for (int k : {3, 4, 5, 6}) s.show_cell(k, large_ball(red));
         s.summary();
         s.set_selected(0);
         s.begin(board_speech::turn::move);
         s.show_cell(2, large_ball(red));
         s.show_cell(0, empty_tile);
         s.show_score(QStringLiteral(" 5"));
         vanish(s, {2, 3, 4, 5, 6}, red);
       },
       "Убрано 5 шаров, +5 очков. Счёт: 5."},
      {"a new ball completes a run: told landing, removed without points",
       [](board_speech& s) {
         for (int k : {19, 20, 21, 22}) s.show_cell(k, large_ball(blue));
         s.summary();
         s.set_selected(0);
         s.begin(board_speech::turn::move);
         s.show_cell(9, large_ball(red));
         s.show_cell(0, empty_tile);
         s.show_cell(18, large_ball(blue));
         vanish(s, {18, 19, 20, 21, 22}, blue);
         s.show_next(0, large_ball(red));
       },
       "Новые шары: ряд 3, столбец 1: синий. Убрано 5 шаров. Следующие: красный, зелёный, зелёный."},
      {"the same colours announced again are told again",
       [](board_speech& s) {
         s.begin(board_speech::turn::move);
         s.show_cell(50, large_ball(magenta));
         for (int i = 0; i < 3; ++i) s.show_next(i, large_ball(green));
       },
       "Новые шары: ряд 6, столбец 6: фиолетовый. Следующие: зелёный, зелёный, зелёный."},
      {"undo tells the score and the colours, not every ball that came back",
       [](board_speech& s) {
         s.begin(board_speech::turn::undo);
         s.show_score(QStringLiteral(" 0"));
         s.show_cell(60, large_ball(red));
         for (int i = 0; i < 3; ++i) s.show_next(i, large_ball(blue));
       },
       "Ход отменён. Счёт: 0. Следующие: синий, синий, синий."},
      {"a new game cut into a removal tells only the new game's balls",
       [](board_speech& s) {
         s.begin(board_speech::turn::move);
         s.show_cell(70, large_ball(cyan));
         s.show_cell(1, medium_ball(blue));
         EXPECT_TRUE(s.removal_shown());
         s.begin(board_speech::turn::new_game);
         for (int k = 0; k < cells; ++k) s.show_cell(k, empty_tile);
         s.show_cell(33, large_ball(brown));
         s.show_score(QStringLiteral("0"));
       },
       "Новая игра. Шары: ряд 4, столбец 7: коричневый. Счёт: 0."},
  };
  for (const step& c : cases) {
    board_speech s = opened();
    c.turn(s);
    EXPECT_FALSE(s.removal_shown()) << c.what;
    EXPECT_EQ(s.summary(), QString::fromUtf8(c.notice)) << c.what;
    EXPECT_EQ(s.summary(), QString()) << c.what << ": told twice";
  }
}

TEST(board_speech, a_press_that_changes_nothing_tells_nothing) {
  board_speech s = opened();
  s.begin(board_speech::turn::move);
  s.show_cell(0, large_ball(red));  // the old selection shown large again
  s.set_selected(1);
  EXPECT_EQ(s.summary(), QString());
}

TEST(board_speech, counts_take_the_russian_form_of_their_noun) {
  const std::pair<int, const char*> cases[] = {{1, "1 шар"},    {2, "2 шара"},    {4, "4 шара"},
                                               {5, "5 шаров"},  {11, "11 шаров"}, {14, "14 шаров"},
                                               {21, "21 шар"},  {22, "22 шара"},  {33, "33 шара"},
                                               {111, "111 шаров"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(count_text(n, "шар", "шара", "шаров"), QString::fromUtf8(text));
}

}  // namespace
}  // namespace zanbo::testing
