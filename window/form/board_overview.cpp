/*
 * Builds the spoken summaries of a game from its board values, and searches the board for a value.
 * Rows and columns are first turned into a list of cell indices, so both share one routine that
 * joins equal neighbours. Nothing is stored between calls.
 */
#include "window/form/board_overview.h"

#include <QStringList>
#include <algorithm>

#include "pictures/colour_table.h"
#include "texts/speech_texts.h"
#include "window/form/cell_names.h"

namespace zanbo {

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QString kind_of(int value) { return value == 0 ? text(texts::empty) : colour_name(value); }

// The cells of a line, in the order they are read, joined into runs of one kind.
QString runs_along(const game& g, const std::array<int, side>& line) {
  QStringList runs;
  // `i` jumps by the length of each run: values 0, 0, 3 give n = 2 at i = 0, then n = 1 at i = 2.
  // A run of one is named without a count.
  for (int i = 0; i < side;) {
    const int value = g.board()[line[i]];
    int n = 1;
    while (i + n < side && g.board()[line[i + n]] == value) ++n;
    runs << (n == 1 ? kind_of(value) : text(texts::run_of).arg(kind_of(value)).arg(n));
    i += n;
  }
  return runs.join(QStringLiteral(", "));
}

}  // namespace

QString row_reading(const game& g, int row) {
  std::array<int, side> line{};
  for (int c = 0; c < side; ++c) line[c] = row * side + c;
  return text(texts::row_reading).arg(row + 1).arg(runs_along(g, line));
}

QString column_reading(const game& g, int column) {
  std::array<int, side> line{};
  for (int r = 0; r < side; ++r) line[r] = r * side + column;
  return text(texts::column_reading).arg(column + 1).arg(runs_along(g, line));
}

QString board_reading(const game& g) {
  QStringList parts;
  for (const colour_facts& c : colour_table) {
    QStringList places;
    for (int k = 0; k < cells; ++k)
      if (g.board()[k] == c.which) places << cell_place(k);
    // A colour with no ball on the board is left out, while the count of empty cells is told even
    // when it is 0.
    if (places.isEmpty()) continue;
    const QString heading = capitalised(text(places.size() == 1 ? c.name : c.name_many));
    parts << text(texts::balls_of_colour).arg(heading, places.join(QStringLiteral("; ")));
  }
  parts << text(texts::empty_cells).arg(std::count(g.board().begin(), g.board().end(), 0));
  return parts.join(QLatin1Char(' '));
}

QString score_reading(const game& g) {
  QString out = text(texts::score).arg(g.score());
  // As the window shows it: no colours while the previews are hidden.
  if (g.show_next()) out += QLatin1Char(' ') + previews_sentence(g.next_balls());
  return out;
}

int next_cell_holding(const std::array<cell_value, cells>& board, int from, int value) {
  // After the last cell, `start` equals `cells` and the remainder brings it back to 0. With `from`
  // at 4 the search begins at 5 and tests 4 last, so a sole match is found again.
  const int start = from < 0 ? 0 : from + 1;
  for (int i = 0; i < cells; ++i) {
    const int k = (start + i) % cells;
    if (board[k] == value) return k;
  }
  return -1;
}

QString none_holding(int value) {
  // A value without colour facts gets the answer for empty cells.
  const colour_facts* c = facts_of(value);
  return c != nullptr ? text(texts::none_of_colour).arg(capitalised(text(c->name_none))) : text(texts::no_empty_cells);
}

}  // namespace zanbo
