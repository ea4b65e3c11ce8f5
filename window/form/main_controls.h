#pragma once
// The main window's client area: five labels, the three preview slots and the board of 81 cells,
// each at its place on the desktop-coloured ground.
#include <QString>
#include <array>

#include "rules/game.h"

class QLabel;
class QMainWindow;

namespace zanbo {

class board_widget;
class picture_cell;

struct main_controls {
  QLabel* label1 = nullptr;
  std::array<QLabel*, 2> player_label{};
  std::array<QLabel*, 2> score_label{};
  board_widget* board = nullptr;  // the cells' container, the board's table for screen readers
  std::array<picture_cell*, cells> field{};
  std::array<picture_cell*, next_count> next_color{};
};

// The client area of `window`, made as the window opens; the board reads `g`. The labels get their
// font later, from set_label_fonts().
main_controls build_controls(QMainWindow* window, const game& g);

// The typeface, chosen on a second thread meanwhile, is waited for only here.
void set_label_fonts(const main_controls& c);

// A score label's text, and its name for a screen reader (`name` with the number in place of %1).
void show_score(QLabel* label, const char* name, const std::string& text);

// The previews' names for a screen reader, from the colours announced.
void name_previews(const main_controls& c, const std::array<cell_value, next_count>& next);

}  // namespace zanbo
