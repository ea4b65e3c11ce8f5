#pragma once
// What a screen reader is told of the board, formatted from the rules' reports alone: each cell's
// name, the selected ball, and one notice per turn of what the turn did.
#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "rules/report.h"

namespace zanbo {

class board_speech {
 public:
  board_speech();

  int colour(int cell) const { return colours_[cell]; }
  int selected() const { return selected_; }
  bool shows_selected(int cell) const { return cell >= 0 && cell == selected_; }
  QString name(int cell) const;  // "ряд 3, столбец 5: красный шар, выбран"
  const std::array<cell_value, 3>& next() const { return next_; }

  // Takes in what the rules told; the cells whose names changed by it.
  std::vector<int> take(const what_happened& w);
  // The place the game end gave this game's score (-1: none); the game's end is told with it.
  void game_end_done(int place);

  // A removal is still vanishing: its turn is not over yet.
  bool removal_pending() const { return !vanishing_.empty(); }
  // One text for everything since the last one ("Новые шары: …. Счёт: 5."), empty when nothing
  // changed; then starts afresh.
  QString summary();

 private:
  enum class turn { move, new_game, undo };

  std::vector<int> set_colour(int cell, int colour);

  std::array<int, 81> colours_{};
  std::array<cell_value, 3> next_{};
  int selected_ = -1;
  std::vector<int> vanishing_;  // the cells of a removal, named empty once its last frame is shown
  bool pending_ = false;
  turn turn_ = turn::move;
  std::vector<std::pair<int, int>> landed_;  // cell and colour of each ball that appeared, in order
  int removed_ = 0;
  int points_ = 0;
  int score_ = 0;
  bool score_changed_ = false;
  bool next_changed_ = false;
  bool refused_ = false;
  // The game's end: its score, and the place once the game end has given it (-2 until then).
  bool over_ = false;
  int over_score_ = 0;
  int over_place_ = -2;
  bool tell_over_ = false;
};

// A Russian count with its noun in the right form: 1 шар, 2 шара, 5 шаров, 11 шаров, 21 шар.
QString count_text(int n, const char* one, const char* few, const char* many);

}  // namespace zanbo
