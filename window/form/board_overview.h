#pragma once
// What the board's overview keys tell: a row or a column at once, every ball by colour, the score, and
// where the next ball of a colour stands. Read from the one game, as the window shows it.
#include <QString>
#include <array>

#include "rules/game.h"

namespace zanbo {

// A row from left to right, or a column from top to bottom, runs of one kind joined:
// "Ряд 3: пусто 2, красный, пусто 3, синий, пусто 2."
QString row_reading(const game& g, int row);
QString column_reading(const game& g, int column);

// Every ball by colour in the colours' order, each colour's in reading order, then the empty cells:
// "Красные: ряд 2, столбец 3; ряд 5, столбец 5. Синий: ряд 1, столбец 1. Пусто: 78."
QString board_reading(const game& g);

// "Счёт: 12.", and the announced colours while the previews are shown.
QString score_reading(const game& g);

// The first cell after `from` in reading order, round the board and back to `from` itself, that holds
// `value` (0: an empty cell); from cell 0 on when `from` is -1. -1 when there is none.
int next_cell_holding(const std::array<cell_value, cells>& board, int from, int value);

// The answer when no cell holds `value`: "Жёлтых шаров нет.", "Пустых клеток нет."
QString none_holding(int value);

}  // namespace zanbo
