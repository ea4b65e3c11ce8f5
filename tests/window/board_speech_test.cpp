// What a screen reader is told about the board: names and one notice per turn, formatted from the
// rules' reports alone.
#include <gtest/gtest.h>

#include <vector>

#include "rules/report.h"
#include "rules/types.h"
#include "window/form/board_speech.h"

namespace zanbo::testing {
namespace {

using happened = what_happened::kind;

void landed(board_speech& s, int cell, int colour) { s.take({.what = happened::landed, .cell = cell, .colour = colour}); }
void next(board_speech& s, cell_value a, cell_value b, cell_value c) {
  s.take({.what = happened::next_colours, .next = {a, b, c}});
}
void score(board_speech& s, int value) { s.take({.what = happened::score, .value = value}); }
void moved(board_speech& s, int from, int to, int colour) {
  s.take({.what = happened::selected, .cell = from});
  s.take({.what = happened::moved, .cell = to, .from = from, .colour = colour});
}
// A run gone: reported at once, its cells named empty once the clock's last frame is told.
void removed(board_speech& s, const std::vector<int16>& cells_gone, int colour, int points) {
  s.take({.what = happened::removed, .colour = colour, .value = points, .cells = cells_gone});
  EXPECT_TRUE(s.removal_pending());
  EXPECT_NE(s.colour(cells_gone.front()), 0) << "named empty before its pictures have vanished";
  s.take({.what = happened::vanished});
  EXPECT_EQ(s.colour(cells_gone.front()), 0);
}

// A board that has told its opening game, with a red ball on cell 0 and a blue one on cell 1.
board_speech opened() {
  board_speech s;
  s.take({.what = happened::new_game});
  landed(s, 0, red);
  landed(s, 1, blue);
  next(s, green, green, green);
  score(s, 0);
  s.summary();
  return s;
}

TEST(board_speech, names_follow_the_reports) {
  board_speech s = opened();
  EXPECT_EQ(s.name(0), QStringLiteral("ряд 1, столбец 1: красный шар"));
  EXPECT_EQ(s.name(80), QStringLiteral("ряд 9, столбец 9: пусто"));
  EXPECT_EQ(s.take({.what = happened::selected, .cell = 0}), std::vector<int>{0});
  EXPECT_EQ(s.name(0), QStringLiteral("ряд 1, столбец 1: красный шар, выбран"));
  // Another ball selected: the first is let go, both names change.
  s.take({.what = happened::let_go, .cell = 0});
  s.take({.what = happened::selected, .cell = 1});
  EXPECT_EQ(s.name(0), QStringLiteral("ряд 1, столбец 1: красный шар"));
  EXPECT_EQ(s.selected(), 1);
  s.take({.what = happened::let_go, .cell = 1});
  // The move: the cell left is empty and nothing is selected.
  moved(s, 0, 22, red);
  EXPECT_EQ(s.name(22), QStringLiteral("ряд 3, столбец 5: красный шар"));
  EXPECT_EQ(s.name(0), QStringLiteral("ряд 1, столбец 1: пусто"));
  EXPECT_EQ(s.selected(), -1);
  // Undo brings the position back whole.
  std::array<cell_value, cells> back{};
  back[0] = red;
  back[1] = blue;
  s.take({.what = happened::undone, .board = back});
  EXPECT_EQ(s.name(0), QStringLiteral("ряд 1, столбец 1: красный шар"));
  EXPECT_EQ(s.name(22), QStringLiteral("ряд 3, столбец 5: пусто"));
}

TEST(board_speech, one_notice_tells_what_a_turn_did) {
  struct step {
    const char* what;
    void (*turn)(board_speech&);
    const char* notice;
  };
  const step cases[] = {
      {"three balls land after a move",
       [](board_speech& s) {
         moved(s, 0, 9, red);
         landed(s, 40, cyan);
         next(s, brown, green, green);
         landed(s, 41, green);
         landed(s, 80, yellow);
         next(s, brown, green, green);
       },
       "Новые шары: ряд 5, столбец 5: голубой; ряд 5, столбец 6: зелёный; ряд 9, столбец 9: жёлтый. "
       "Следующие: коричневый, зелёный, зелёный."},
      {"the moved ball completes a run of five",
       [](board_speech& s) {
         moved(s, 0, 2, red);
         score(s, 5);
         removed(s, {2, 3, 4, 5, 6}, red, 5);
       },
       "Убрано 5 шаров, +5 очков. Счёт: 5."},
      {"a new ball completes a run: told landing, removed without points",
       [](board_speech& s) {
         moved(s, 0, 9, red);
         landed(s, 18, blue);
         removed(s, {18, 19, 20, 21, 22}, blue, 0);
         next(s, red, green, green);
       },
       "Новые шары: ряд 3, столбец 1: синий. Убрано 5 шаров. Следующие: красный, зелёный, зелёный."},
      {"the same colours announced again are told again",
       [](board_speech& s) {
         landed(s, 50, magenta);
         next(s, green, green, green);
       },
       "Новые шары: ряд 6, столбец 6: фиолетовый. Следующие: зелёный, зелёный, зелёный."},
      {"undo tells the score and the colours, not every ball that came back",
       [](board_speech& s) {
         score(s, 0);
         std::array<cell_value, cells> back{};
         back[60] = red;
         s.take({.what = happened::undone, .board = back});
         next(s, blue, blue, blue);
       },
       "Ход отменён. Счёт: 0. Следующие: синий, синий, синий."},
      {"a new game cut into a removal tells only the new game's balls",
       [](board_speech& s) {
         moved(s, 0, 9, red);
         landed(s, 70, cyan);
         s.take({.what = happened::removed, .colour = blue, .cells = std::vector<int16>{1, 2, 3, 4, 5}});
         s.take({.what = happened::new_game});
         EXPECT_FALSE(s.removal_pending());
         landed(s, 33, brown);
         score(s, 0);
       },
       "Новая игра. Шары: ряд 4, столбец 7: коричневый. Счёт: 0."},
      {"a refused move", [](board_speech& s) { s.take({.what = happened::refused, .cell = 40, .from = 0}); },
       "Пути нет."},
  };
  for (const step& c : cases) {
    board_speech s = opened();
    c.turn(s);
    EXPECT_FALSE(s.removal_pending()) << c.what;
    EXPECT_EQ(s.summary(), QString::fromUtf8(c.notice)) << c.what;
    EXPECT_EQ(s.summary(), QString()) << c.what << ": told twice";
  }
}

TEST(board_speech, the_end_is_told_with_the_score_and_the_place_and_again_at_a_press) {
  const struct {
    int place;
    const char* notice;
  } cases[] = {
      {0, "Игра окончена. Счёт: 12. Ваше место: 1."},
      {-1, "Игра окончена. Счёт: 12. Вы не попали в таблицу победителей."},
  };
  for (const auto& c : cases) {
    board_speech s = opened();
    s.take({.what = happened::game_over, .value = 12});
    EXPECT_EQ(s.summary(), QString()) << "told before the game end has given the place";
    s.game_end_done(c.place);
    EXPECT_EQ(s.summary(), QString::fromUtf8(c.notice));
    s.take({.what = happened::press_ignored, .cell = 5});
    EXPECT_EQ(s.summary(), QString::fromUtf8(c.notice));
    // A new game: a press is a press again.
    s.take({.what = happened::new_game});
    s.summary();
    s.take({.what = happened::press_ignored, .cell = 5});
    EXPECT_EQ(s.summary(), QString());
  }
}

TEST(board_speech, a_press_that_changes_nothing_tells_nothing) {
  board_speech s = opened();
  s.take({.what = happened::selected, .cell = 0});
  s.take({.what = happened::let_go, .cell = 0});
  s.take({.what = happened::selected, .cell = 1});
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
