#include "board_speech.h"

#include <QStringList>

#include "window/form/cell_names.h"

namespace zanbo {

namespace {

using happened = what_happened::kind;

QString where(int cell) {
  return QStringLiteral("ряд %1, столбец %2").arg(row_of(cell) + 1).arg(column_of(cell) + 1);
}

QString colours_text(const std::array<cell_value, 3>& next) {
  QStringList shown;
  for (int c : next) shown << (c > 0 ? colour_name(c) : QStringLiteral("пусто"));
  return shown.join(QStringLiteral(", "));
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

board_speech::board_speech() = default;

QString board_speech::name(int cell) const { return cell_name(cell, colours_[cell], shows_selected(cell)); }

std::vector<int> board_speech::set_colour(int cell, int colour) {
  if (colours_[cell] == colour) return {};
  colours_[cell] = colour;
  return {cell};
}

std::vector<int> board_speech::take(const what_happened& w) {
  std::vector<int> changed;
  auto add = [&changed](const std::vector<int>& more) { changed.insert(changed.end(), more.begin(), more.end()); };
  switch (w.what) {
    case happened::selected:
      if (selected_ >= 0) changed.push_back(selected_);
      selected_ = w.cell;
      changed.push_back(w.cell);
      break;
    case happened::let_go:
      if (selected_ == w.cell) {
        selected_ = -1;
        changed.push_back(w.cell);
      }
      break;
    case happened::moved:
      selected_ = -1;
      add(set_colour(w.from, 0));
      add(set_colour(w.cell, w.colour));
      pending_ = true;
      break;
    case happened::refused:
      refused_ = true;
      pending_ = true;
      break;
    case happened::removed:
      // The balls are named until their pictures have vanished.
      vanishing_.assign(w.cells.begin(), w.cells.end());
      removed_ += static_cast<int>(w.cells.size());
      points_ += w.value;
      pending_ = true;
      break;
    case happened::vanished:
      for (int k : vanishing_) add(set_colour(k, 0));
      vanishing_.clear();
      break;
    case happened::landed:
      add(set_colour(w.cell, w.colour));
      landed_.emplace_back(w.cell, w.colour);
      pending_ = true;
      break;
    case happened::next_colours:
      // Told whenever announced, also when a colour comes again.
      next_ = w.next;
      next_changed_ = true;
      pending_ = true;
      break;
    case happened::score:
      if (w.value != score_) score_changed_ = true;
      score_ = w.value;
      pending_ = pending_ || score_changed_;
      break;
    case happened::record:
      break;
    case happened::undone:
      turn_ = turn::undo;
      for (int k = 0; k < cells; ++k) add(set_colour(k, w.board[k]));
      pending_ = true;
      break;
    case happened::new_game:
      // A turn cut short by the new game is gone with its balls and its removal.
      turn_ = turn::new_game;
      landed_.clear();
      removed_ = 0;
      points_ = 0;
      refused_ = false;
      over_ = tell_over_ = false;
      vanishing_.clear();
      for (int k = 0; k < cells; ++k) add(set_colour(k, 0));
      pending_ = true;
      break;
    case happened::game_over:
      over_ = true;
      over_score_ = w.value;
      over_place_ = -2;
      break;
    case happened::press_ignored:
      if (over_) tell_over_ = pending_ = true;
      break;
  }
  return changed;
}

void board_speech::game_end_done(int place) {
  if (!over_) return;
  over_place_ = place;
  tell_over_ = pending_ = true;
}

QString board_speech::summary() {
  if (!pending_) return {};
  QStringList parts;
  if (turn_ == turn::new_game) parts << QStringLiteral("Новая игра.");
  if (turn_ == turn::undo) parts << QStringLiteral("Ход отменён.");
  if (refused_) parts << QStringLiteral("Пути нет.");
  if (!landed_.empty() && turn_ != turn::undo) {
    QStringList balls;
    // A ball that landed and went with a run is told too, in the colour it had.
    for (const auto& [k, colour] : landed_) balls << where(k) + QStringLiteral(": ") + colour_name(colour);
    parts << (turn_ == turn::move ? QStringLiteral("Новые шары: ") : QStringLiteral("Шары: ")) +
                 balls.join(QStringLiteral("; ")) + QLatin1Char('.');
  }
  if (removed_ > 0) {
    QString removal = QStringLiteral("Убрано ") + count_text(removed_, "шар", "шара", "шаров");
    if (points_ > 0) removal += QStringLiteral(", +") + count_text(points_, "очко", "очка", "очков");
    parts << removal + QLatin1Char('.');
  }
  if (score_changed_ || turn_ != turn::move) parts << QStringLiteral("Счёт: %1.").arg(score_);
  if (next_changed_) parts << QStringLiteral("Следующие: ") + colours_text(next_) + QLatin1Char('.');
  if (tell_over_) {
    QString end = QStringLiteral("Игра окончена. Счёт: %1.").arg(over_score_);
    if (over_place_ >= 0) end += QStringLiteral(" Ваше место: %1.").arg(over_place_ + 1);
    if (over_place_ == -1) end += QStringLiteral(" Вы не попали в таблицу победителей.");
    parts << end;
  }
  landed_.clear();
  removed_ = 0;
  points_ = 0;
  score_changed_ = false;
  next_changed_ = false;
  refused_ = false;
  tell_over_ = false;
  pending_ = false;
  turn_ = turn::move;
  return parts.join(QLatin1Char(' '));
}

}  // namespace zanbo
