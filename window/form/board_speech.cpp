#include "board_speech.h"

#include <QStringList>
#include <algorithm>
#include <map>

#include "window/form/cell_names.h"
#include "texts/window_texts.h"

namespace zanbo {

namespace {

using happened = what_happened::kind;

QString colours_text(const std::array<cell_value, next_count>& next) {
  QStringList shown;
  for (int c : next) shown << (c > 0 ? colour_name(c) : QStringLiteral("пусто"));
  return shown.join(QStringLiteral(", "));
}

// The line a cell shares with the centre: 0 across, 1 down, 2 and 3 the diagonals.
int line_of(int centre, int cell) {
  const int dr = row_of(cell) - row_of(centre), dc = column_of(cell) - column_of(centre);
  if (dr == 0) return 0;
  if (dc == 0) return 1;
  return dr == dc ? 2 : 3;
}

QString line_place(int line, const std::vector<int>& run) {
  const int first = run.front(), last = run.back();
  switch (line) {
    case 0:
      return QStringLiteral("ряд %1, столбцы %2–%3").arg(row_of(first) + 1).arg(column_of(first) + 1).arg(column_of(last) + 1);
    case 1:
      return QStringLiteral("столбец %1, ряды %2–%3").arg(column_of(first) + 1).arg(row_of(first) + 1).arg(row_of(last) + 1);
    default:
      return QStringLiteral("диагональ от ряда %1, столбца %2 до ряда %3, столбца %4")
          .arg(row_of(first) + 1)
          .arg(column_of(first) + 1)
          .arg(row_of(last) + 1)
          .arg(column_of(last) + 1);
  }
}

}  // namespace

QString count_text(int n, const char* one, const char* few, const char* many) {
  const int last_two = n % 100;
  const int last = n % 10;
  const char* noun = many;
  if (last_two < 11 || last_two > 14) {
    if (last == 1) noun = one;
    else if (last >= 2 && last <= 4) noun = few;
  }
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(noun));
}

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
  return places.join(QStringLiteral(" и "));
}

// The balls of a removal keep their names until their pictures have vanished.
int board_speech::colour_shown(int cell) const {
  if (g_.removing() != 0) {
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
      out.notice = QStringLiteral("Отменить нельзя.");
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

QString board_speech::game_end_done(int place) {
  end_place_ = place;
  if (place < 0) return QString::fromUtf8(texts::game_over_text);
  return QStringLiteral("Ваше место: %1.").arg(place + 1);
}

QString board_speech::previews_notice() const {
  return QStringLiteral("Следующие: ") + colours_text(g_.next_balls()) + QLatin1Char('.');
}

QString board_speech::summary() {
  QStringList parts;
  if (turn_.kind == turn::new_game) parts << QStringLiteral("Новая игра.");
  if (turn_.kind == turn::undo) parts << QStringLiteral("Ход отменён.");
  if (turn_.refused) parts << QStringLiteral("Пути нет.");
  if (!turn_.landed.empty() && turn_.kind != turn::undo) {
    QStringList balls;
    // A ball that landed and went with a run is told too, in the colour it had.
    for (const auto& [k, colour] : turn_.landed) balls << cell_place(k) + QStringLiteral(": ") + colour_name(colour);
    parts << (turn_.kind == turn::move ? QStringLiteral("Новые шары: ") : QStringLiteral("Шары: ")) +
                 balls.join(QStringLiteral("; ")) + QLatin1Char('.');
  }
  if (turn_.removed > 0) {
    QString removal = QStringLiteral("Убрано ") + count_text(turn_.removed, "шар", "шара", "шаров");
    if (turn_.points > 0) removal += QStringLiteral(", +") + count_text(turn_.points, "очко", "очка", "очков");
    parts << removal + QStringLiteral(": ") + turn_.runs.join(QStringLiteral(" и ")) + QLatin1Char('.');
  }
  if (turn_.score) parts << QStringLiteral("Счёт: %1.").arg(g_.score());
  // What is told follows what the window shows: no colours while the previews are hidden.
  if (turn_.next && g_.show_next()) parts << previews_notice();
  if (g_.game_over() != 0) {
    parts << QStringLiteral("Игра окончена. Счёт: %1.").arg(g_.score());
    if (end_place_ >= 0) parts << QStringLiteral("Ваше место: %1.").arg(end_place_ + 1);
    if (end_place_ == -1) parts << QString::fromUtf8(texts::game_over_text);
  }
  turn_ = {};
  return parts.join(QLatin1Char(' '));
}

}  // namespace zanbo
