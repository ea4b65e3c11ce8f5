// What a screen reader is told about the board: names read from the game, and one notice per turn
// formatted from the rules' reports, told when the rules say the turn is over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/headless_screen.h"
#include "tests/rules/fakes.h"
#include "window/form/board_speech.h"
#include "window/form/cell_names.h"

namespace zanbo::testing {
namespace {

// Hands every report to the speech and keeps the notices it says to tell, in order.
class speaking_screen final : public headless_screen {
 public:
  // Null until the fixture's constructor sets it: the game is built on this screen and the speech
  // on the game, so the screen cannot have it from the start. It must be set before the game's
  // first report, as report() uses it unchecked.
  board_speech* speech = nullptr;
  std::vector<std::string> notices;
  void report(const what_happened& w) override {
    // An empty notice means there is nothing to tell at this report, so the list shows how often
    // the program speaks as well as what it says.
    const QString n = speech->take(w).notice;
    if (!n.isEmpty()) notices.push_back(n.toStdString());
  }
};

class board_speech_test : public ::testing::Test {
 protected:
  // Members are built in this order: the game takes the screen and the draws, and the state and
  // the speech take the game, so none may move above what it refers to.
  speaking_screen scr;
  scripted_draws rnd;
  game g{scr, rnd};
  game_state& st = game_setup::of(g);
  board_speech speech{g};

  board_speech_test() {
    scr.speech = &speech;
    st.selected = -1;
    st.show_next = true;
    st.next_balls = {green, green, green};
  }
  // Sets the board and its ball count together, as the two must agree; the score, the next balls
  // and the selection stay as they were.
  void lay_out(std::initializer_list<std::string_view> rows) {
    st.board = board_from(rows);
    st.ball_count = static_cast<std::uint8_t>(balls_on(st.board));
  }
  // Returns with any removal played out, so the turn is over. A test that looks at a removal under
  // way calls field_MouseDown itself.
  void press(int cell) {
    g.field_MouseDown(static_cast<int16>(cell));
    play_out_removals(g);
  }
  void move(int from, int to) {
    press(from);
    press(to);
  }
  // The draws of one new ball: its cell, then its slot's next colour.
  void script_ball(int cell, int next_colour) { rnd.add({cell_u(cell), colour_u(next_colour)}); }
};

TEST_F(board_speech_test, names_are_read_from_the_game_and_a_removal_is_named_until_it_has_vanished) {
  lay_out({"1........", "2........", ".........", ".........", "1111.....", ".........", ".........",
           ".........", "........."});
  // Cells are numbered along the rows from 0 and named from 1: cell 80 is 8 * 9 + 8, so row 9,
  // column 9.
  EXPECT_EQ(speech.name(0), QStringLiteral("ряд 1, столбец 1: красный шар"));
  EXPECT_EQ(speech.name(80), QStringLiteral("ряд 9, столбец 9: пусто"));
  press(9);
  EXPECT_EQ(speech.name(9), QStringLiteral("ряд 2, столбец 1: зелёный шар, выбран"));
  press(0);
  EXPECT_EQ(speech.name(9), QStringLiteral("ряд 2, столбец 1: зелёный шар"));
  // Ball 0, selected by the last press, goes to cell 40 and joins 36 to 39. The direct call leaves
  // the removal pending for the checks below.
  g.field_MouseDown(40);  // completes 36..40
  ASSERT_NE(g.removing(), 0);
  EXPECT_EQ(speech.name(36), QStringLiteral("ряд 5, столбец 1: красный шар")) << "its picture still shows it";
  EXPECT_EQ(speech.name(0), QStringLiteral("ряд 1, столбец 1: пусто"));
  play_out_removals(g);
  EXPECT_EQ(speech.name(36), QStringLiteral("ряд 5, столбец 1: пусто"));
}

struct turn_case {
  const char* what;
  std::vector<std::string_view> board;  // nine rows
  std::vector<std::pair<int, int>> moves;
  std::vector<std::pair<int, int>> balls;  // the new balls' cells and next colours, in order
  std::vector<std::string> notices;
  // The score before the moves. The case at 32767, the int16 maximum, has no room for the five
  // points, so its notice leaves out both points and score.
  int16 score = 0;
  bool previews = true;
};

TEST_F(board_speech_test, each_turn_is_told_once_when_it_is_over) {
  // In the crossing case the ball from 45 lands on 40. The column is 4, 13, 22, 31, 40 and the
  // diagonal 16, 24, 32, 40, 48; cell 40 is in both, so 9 balls go, not 10.
  const turn_case cases[] = {
      {"three balls land after a move",
       {"1........", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
        "........."},
       {{0, 1}},
       {{40, brown}, {41, green}, {80, yellow}},
       {"Новые шары: ряд 5, столбец 5: зелёный; ряд 5, столбец 6: зелёный; ряд 9, столбец 9: зелёный. "
        "Следующие: коричневый, зелёный, жёлтый."}},
      {"with the previews hidden the announced colours are not told",
       {"1........", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
        "........."},
       {{0, 1}},
       {{40, brown}, {41, green}, {80, yellow}},
       {"Новые шары: ряд 5, столбец 5: зелёный; ряд 5, столбец 6: зелёный; ряд 9, столбец 9: зелёный."},
       0,
       false},
      {"a row of five",
       {".........", ".........", "1.1111...", ".........", ".........", ".........", ".........", ".........",
        "........."},
       {{18, 19}},
       {},
       {"Убрано 5 шаров, +5 очков: ряд 3, столбцы 2–6. Счёт: 5."}},
      {"a column and a diagonal crossing at the arrival",
       {"....1....", "....1..1.", "....1.1..", "....11...", ".........", "1..1.....", ".........", ".........",
        "........."},
       {{45, 40}},
       {},
       {"Убрано 9 шаров, +13 очков: столбец 5, ряды 1–5 и диагональ от ряда 2, столбца 8 до ряда 6, столбца 4. "
        "Счёт: 13."}},
      {"a new ball's run, without points",
       {"1.......2", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
        "2222....."},
       {{8, 7}},
       {{76, blue}, {30, blue}, {31, blue}},
       {"Новые шары: ряд 9, столбец 5: зелёный; ряд 4, столбец 4: зелёный; ряд 4, столбец 5: зелёный. "
        "Убрано 5 шаров: ряд 9, столбцы 1–5. Следующие: синий, синий, синий."}},
      {"at the score's top the score is not told again",
       {".........", ".........", "1.1111...", ".........", ".........", ".........", ".........", ".........",
        "........."},
       {{18, 19}},
       {},
       {"Убрано 5 шаров: ряд 3, столбцы 2–6."},
       32767},
      {"a refused move",
       {"12.......", "2........", ".........", ".........", ".........", ".........", ".........", ".........",
        "........."},
       {{0, 80}},
       {},
       {"Пути нет."}},
  };
  for (const turn_case& c : cases) {
    SCOPED_TRACE(c.what);
    lay_out({c.board[0], c.board[1], c.board[2], c.board[3], c.board[4], c.board[5], c.board[6], c.board[7],
             c.board[8]});
    st.score = c.score;
    st.show_next = c.previews;
    // The cases share one game, and the one before may have put other colours here; new balls land
    // in these colours.
    st.next_balls = {green, green, green};
    // The scripted colour refills the preview slot and is not the landing ball's own: with {40,
    // brown} a green ball lands on 40 and brown is announced next.
    for (const auto& [cell, colour] : c.balls) script_ball(cell, colour);
    scr.notices.clear();
    for (const auto& [from, to] : c.moves) move(from, to);
    // Comparing the whole list also proves that the press which selects the ball adds no notice.
    EXPECT_EQ(scr.notices, c.notices);
    // Each scripted draw must be used up, or it would be left over for the next case.
    EXPECT_EQ(rnd.left(), 0u);
  }
}

TEST_F(board_speech_test, undo_new_game_and_the_end) {
  lay_out({"1........", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
           "........."});
  script_ball(40, blue);
  script_ball(41, blue);
  script_ball(42, blue);
  move(0, 1);
  // Drops the move's own notice, so that only the two answers to undo are compared.
  scr.notices.clear();
  g.undo_proc();
  g.undo_proc();  // nothing left to take back
  // The move had refilled the preview with blue; the three greens show that undo brings the
  // earlier next balls back too.
  EXPECT_EQ(scr.notices, (std::vector<std::string>{"Ход отменён. Счёт: 0. Следующие: зелёный, зелёный, зелёный.",
                                                   "Отменить нельзя."}));
  scr.notices.clear();
  // A new game cut into a removal tells only the new game's balls.
  lay_out({".........", ".........", "1.1111...", ".........", ".........", ".........", ".........", ".........",
           "........."});
  press(18);
  g.field_MouseDown(19);
  ASSERT_NE(g.removing(), 0);
  // A new game draws colour before cell, the reverse of script_ball: five such pairs, then three
  // preview colours, 13 draws in all.
  rnd.add({colour_u(1), cell_u(0), colour_u(2), cell_u(1), colour_u(3), cell_u(2), colour_u(4), cell_u(3),
           colour_u(5), cell_u(4), colour_u(6), colour_u(7), colour_u(1)});
  g.newgame();
  // Gives the interrupted removal a chance to finish, so a late notice of it would show up in the
  // list.
  play_out_removals(g);
  EXPECT_EQ(scr.notices, (std::vector<std::string>{
                             "Новая игра. Шары: ряд 1, столбец 1: красный; ряд 1, столбец 2: зелёный; ряд 1, столбец "
                             "3: синий; ряд 1, столбец 4: фиолетовый; ряд 1, столбец 5: голубой. Счёт: 0. "
                             "Следующие: коричневый, жёлтый, красный."}));
  scr.notices.clear();
  // The end first; the place, which the game end's table reads out, is told only at a press on the
  // finished board, with the end.
  st.score = 12;
  g.fingame();
  EXPECT_EQ(scr.notices, std::vector<std::string>{"Игра окончена. Счёт: 12."});
  // The place is counted from 0 here and told from 1; -1 stands for no place in the table.
  speech.game_end_done(0);
  press(5);
  EXPECT_EQ(scr.notices.back(), "Игра окончена. Счёт: 12. Ваше место: 1.");
  speech.game_end_done(-1);
  press(5);
  EXPECT_EQ(scr.notices.back(), "Игра окончена. Счёт: 12. Вы не попали в таблицу победителей.");
  // One notice from fingame and one from each press: game_end_done tells nothing by itself.
  EXPECT_EQ(scr.notices.size(), 3u);
}

TEST(board_speech, counts_take_the_russian_form_of_their_noun) {
  // The last digit picks the form, except that 11 to 14 at the end take the third one: 21 goes
  // with 1, but 111 ends in 11 and goes with 5.
  const std::pair<int, const char*> cases[] = {{1, "1 шар"},    {2, "2 шара"},    {4, "4 шара"},
                                               {5, "5 шаров"},  {11, "11 шаров"}, {14, "14 шаров"},
                                               {21, "21 шар"},  {22, "22 шара"},  {33, "33 шара"},
                                               {111, "111 шаров"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(count_text(n, texts::balls_noun), QString::fromUtf8(text));
}

}  // namespace
}  // namespace zanbo::testing
