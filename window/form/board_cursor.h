#pragma once
// The keyboard's cursor on the board: hidden until an arrow shows it, moved by the arrows within the
// board, hidden again by the mouse; Space or Enter on it acts as a press of its cell.
#include <array>
#include <functional>

#include "rules/game.h"
#include "window/form/main_controls.h"

class QKeyEvent;

namespace zanbo {

class board_cursor {
 public:
  // `controls` are read when the cursor first moves: they may still be empty now.
  board_cursor(const main_controls& controls, const game& g) : controls_(controls), game_(g) {}

  int cell() const { return cell_; }  // -1 while hidden
  // Where the cursor shows first: on the selected ball, else in the centre.
  int start_cell() const;

  // Shows the cursor where the player most likely starts (the selected ball, else the centre) or
  // moves it by a column and a row, staying on the board.
  void move(int d_column, int d_row);
  // Shows the cursor on `cell`, or moves it there.
  void move_to(int cell);
  void hide();

  // The cursor's keys: an arrow moves it; Space or Enter without modifiers, with the cursor shown,
  // calls `press` with its cell. False for every other key.
  bool take_key(const QKeyEvent& event, const std::function<void(int)>& press);

 private:
  const main_controls& controls_;
  const game& game_;
  int cell_ = -1;
};

}  // namespace zanbo
