#pragma once
// What the board shows, as the window was told it, and what a turn changed without a key.
// Plain bookkeeping: the window feeds it from its screen calls and asks it for the texts a screen
// reader says; it never looks at the game itself.
#include <QString>
#include <array>
#include <utility>
#include <vector>

namespace zanbo {

class board_speech {
 public:
  enum class turn { move, new_game, undo };

  board_speech();

  int sprite(int cell) const { return sprites_[cell]; }
  int selected() const { return selected_; }
  // True for the selected ball's cell while it shows a ball (not once the ball has left it).
  bool shows_selected(int cell) const;
  QString name(int cell) const;  // "ряд 3, столбец 5: красный шар, выбран"

  // A press or a menu command starts a turn. One that comes while a turn is still unsettled (a
  // command during a removal) is told with it.
  void begin(turn t);
  // Records what `cell` shows now; true when its name changed.
  bool show_cell(int cell, int sprite);
  // The selected ball (-1: none); returns the cells whose names changed, the old one first.
  std::vector<int> set_selected(int cell);
  void show_next(int slot, int sprite);
  void show_score(const QString& text);

  // A removal is still on its way: a ball off the selection shows a vanishing frame.
  bool removal_shown() const;
  // One text for everything since the last one ("Новые шары: …. Счёт: 5."), empty when nothing
  // changed; then starts afresh.
  QString summary();

 private:
  std::array<int, 81> sprites_{};
  std::array<int, 3> next_{};
  int selected_ = -1;
  bool pending_ = false;
  turn turn_ = turn::new_game;  // the first summary is the game the window opens with
  int moved_from_ = -1;         // the selected ball when the turn began: the ball that may move
  std::vector<std::pair<int, int>> landed_;  // cell and colour of each ball that appeared, in order
  int removed_ = 0;             // balls that went through the vanishing frames
  int score_before_ = 0;
  int score_ = 0;
  bool next_changed_ = false;
};

// A Russian count with its noun in the right form: 1 шар, 2 шара, 5 шаров, 11 шаров, 21 шар.
QString count_text(int n, const char* one, const char* few, const char* many);

}  // namespace zanbo
