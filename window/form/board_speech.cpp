#include "board_speech.h"

#include <QStringList>
#include <algorithm>
#include <map>

#include "texts/speech_texts.h"
#include "texts/window_texts.h"
#include "window/form/cell_names.h"

namespace zanbo {

namespace {

using happened = what_happened::kind;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The line a cell shares with the centre: 0 across, 1 down, 2 and 3 the diagonals.
int line_of(int centre, int cell) {
  // The cell must lie on one of the four lines through the centre: whatever is not in its row, its
  // column or the diagonal with equal steps counts as the other diagonal. A cell two rows up and
  // two columns right has dr -2 and dc 2, which gives 3.
  const int dr = row_of(cell) - row_of(centre), dc = column_of(cell) - column_of(centre);
  if (dr == 0) return 0;
  if (dc == 0) return 1;
  return dr == dc ? 2 : 3;
}

QString line_place(int line, const std::vector<int>& run) {
  const int first = run.front(), last = run.back();
  switch (line) {
    case 0:
      return text(texts::run_across).arg(row_of(first) + 1).arg(column_of(first) + 1).arg(column_of(last) + 1);
    case 1:
      return text(texts::run_down).arg(column_of(first) + 1).arg(row_of(first) + 1).arg(row_of(last) + 1);
    default:
      return text(texts::run_diagonal)
          .arg(row_of(first) + 1)
          .arg(column_of(first) + 1)
          .arg(row_of(last) + 1)
          .arg(column_of(last) + 1);
  }
}

}  // namespace

QString runs_place(int centre, const std::vector<int>& removed) {
  std::map<int, std::vector<int>> lines;
  for (int k : removed)
    if (k != centre) lines[line_of(centre, k)].push_back(k);
  QStringList places;
  for (auto& [line, run] : lines) {
    run.push_back(centre);
    std::sort(run.begin(), run.end());
    places << line_place(line, run);
  }
  return places.join(text(texts::and_also));
}

// The balls of a removal keep their names until their pictures have vanished.
int board_speech::colour_shown(int cell) const {
  if (g_.removing() != 0) {
    // The list is used from index 1, so the range covers entries 1 to cell_list_top().
    const auto first = g_.cell_list().begin() + 1, last = first + g_.cell_list_top();
    if (std::find(first, last, cell) != last) return g_.removed_color();
  }
  return g_.board()[cell];
}

QString board_speech::name(int cell) const { return cell_name(cell, colour_shown(cell), shows_selected(cell)); }

board_speech::news board_speech::take(const what_happened& w) {
  news out;
  switch (w.what) {
    case happened::selected:
      out.selected = w.cell;
      out.renamed = {w.cell};
      break;
    case happened::let_go:
      out.let_go = w.cell;
      out.renamed = {w.cell};
      break;
    case happened::moved:
      out.let_go = w.from;
      out.renamed = {w.from, w.cell};
      break;
    case happened::refused:
      turn_.refused = true;
      break;
    case happened::removed:
      turn_.removed += static_cast<int>(w.cells.size());
      turn_.points += w.value;
      turn_.runs << runs_place(w.cell, std::vector<int>(w.cells.begin(), w.cells.end()));
      break;
    case happened::vanished:
      out.renamed.assign(w.cells.begin(), w.cells.end());
      break;
    case happened::landed:
      out.renamed = {w.cell};
      turn_.landed.emplace_back(w.cell, w.colour);
      break;
    case happened::next_colours:
      // Told whenever announced, also when a colour comes again.
      turn_.next = true;
      break;
    case happened::score:
      turn_.score = true;
      break;
    case happened::undone:
      turn_.kind = turn::undo;
      for (int k = 0; k < cells; ++k) out.renamed.push_back(k);
      break;
    case happened::undo_refused:
      // An answer of its own; the turn it may come in is told as it ends.
      out.notice = text(texts::undo_refused);
      break;
    case happened::new_game:
      // A turn cut short by the new game is gone with its balls and its removal.
      turn_ = {};
      turn_.kind = turn::new_game;
      end_place_ = -2;
      for (int k = 0; k < cells; ++k) out.renamed.push_back(k);
      break;
    case happened::turn_over:
      out.notice = summary();
      break;
  }
  return out;
}

void board_speech::game_end_done(int place) { end_place_ = place; }

QString board_speech::place_text() const {
  if (end_place_ == -1) return text(texts::game_over_text);
  return end_place_ >= 0 ? text(texts::your_place).arg(end_place_ + 1) : QString();
}

QString board_speech::previews_notice() const { return previews_sentence(g_.next_balls()); }

QString board_speech::summary() {
  QStringList parts;
  if (turn_.kind == turn::new_game) parts << text(texts::new_game);
  if (turn_.kind == turn::undo) parts << text(texts::undone);
  if (turn_.refused) parts << text(texts::no_path);
  if (!turn_.landed.empty() && turn_.kind != turn::undo) {
    QStringList balls;
    // A ball that landed and went with a run is told too, in the colour it had.
    for (const auto& [k, colour] : turn_.landed) balls << text(texts::placed).arg(cell_place(k), colour_name(colour));
    parts << text(turn_.kind == turn::move ? texts::new_balls : texts::balls_of_new_game)
                 .arg(balls.join(QStringLiteral("; ")));
  }
  if (turn_.removed > 0) {
    QString removal = text(texts::removed).arg(count_text(turn_.removed, texts::balls_noun));
    if (turn_.points > 0) removal += text(texts::removed_points).arg(count_text(turn_.points, texts::points_noun));
    parts << text(texts::removed_where).arg(removal, turn_.runs.join(text(texts::and_also)));
  }
  if (turn_.score) parts << text(texts::score).arg(g_.score());
  // What is told follows what the window shows: no colours while the previews are hidden.
  if (turn_.next && g_.show_next()) parts << previews_notice();
  if (g_.game_over() != 0) {
    parts << text(texts::game_over).arg(g_.score());
    if (end_place_ >= -1) parts << place_text();
  }
  turn_ = {};
  return parts.join(QLatin1Char(' '));
}

}  // namespace zanbo
