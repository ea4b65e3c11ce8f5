#include "board_speech.h"

#include <QStringList>

#include "rules/types.h"
#include "window/form/cell_names.h"

namespace zanbo {

namespace {

bool is_vanishing_frame(int sprite) {
  const ball_size size = size_of_sprite(sprite);
  return size == ball_size::medium || size == ball_size::small;
}

QString where(int cell) {
  return QStringLiteral("ряд %1, столбец %2").arg(row_of(cell) + 1).arg(column_of(cell) + 1);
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

board_speech::board_speech() { sprites_.fill(empty_tile); }

bool board_speech::shows_selected(int cell) const {
  return cell >= 0 && cell == selected_ && colour_of_sprite(sprites_[cell]) != 0;
}

QString board_speech::name(int cell) const {
  return cell_name(cell, colour_of_sprite(sprites_[cell]), shows_selected(cell));
}

void board_speech::begin(turn t) {
  if (!pending_ || t != turn::move) turn_ = t;
  // A new game cut into a turn still being told: that turn's balls are gone with it.
  if (t == turn::new_game) {
    landed_.clear();
    removed_ = 0;
  }
  moved_from_ = selected_;
}

bool board_speech::show_cell(int cell, int sprite) {
  const int before = sprites_[cell];
  sprites_[cell] = sprite;
  const int old_colour = colour_of_sprite(before);
  const int new_colour = colour_of_sprite(sprite);
  if (old_colour == new_colour) return false;  // the blink and the first vanishing frames
  pending_ = true;
  if (new_colour != 0) {
    if (old_colour == 0) landed_.emplace_back(cell, new_colour);
  } else if (turn_ == turn::move && cell == moved_from_) {
    // The player's ball left its cell: the ball shown just before is that ball, arrived, and
    // nothing is selected any more (a game end can keep the press running for a while).
    if (!landed_.empty()) landed_.pop_back();
    moved_from_ = -1;
    if (selected_ == cell) selected_ = -1;
  } else if (is_vanishing_frame(before) && turn_ != turn::new_game) {
    ++removed_;  // a new game wipes a removal cut short; that is no removal to tell
  }
  return true;
}

std::vector<int> board_speech::set_selected(int cell) {
  if (cell == selected_) return {};
  std::vector<int> changed;
  if (selected_ >= 0) changed.push_back(selected_);
  if (cell >= 0) changed.push_back(cell);
  selected_ = cell;
  return changed;
}

void board_speech::show_next(int slot, int sprite) {
  // Told whenever announced, also when a colour comes again.
  next_[slot] = sprite;
  next_changed_ = true;
  pending_ = true;
}

void board_speech::show_score(const QString& text) {
  const int value = text.trimmed().toInt();
  if (value == score_) return;
  score_ = value;
  pending_ = true;
}

bool board_speech::removal_shown() const {
  for (int k = 0; k < cells; ++k)
    if (k != selected_ && is_vanishing_frame(sprites_[k])) return true;
  return false;
}

QString board_speech::summary() {
  if (!pending_) return {};
  QStringList parts;
  if (turn_ == turn::new_game) parts << QStringLiteral("Новая игра.");
  if (turn_ == turn::undo) parts << QStringLiteral("Ход отменён.");
  if (!landed_.empty() && turn_ != turn::undo) {
    QStringList balls;
    // A ball that landed and went with a run is told too, in the colour it had.
    for (const auto& [k, colour] : landed_) balls << where(k) + QStringLiteral(": ") + colour_name(colour);
    parts << (turn_ == turn::move ? QStringLiteral("Новые шары: ") : QStringLiteral("Шары: ")) +
                 balls.join(QStringLiteral("; ")) + QLatin1Char('.');
  }
  const int points = score_ - score_before_;
  if (removed_ > 0) {
    QString removal = QStringLiteral("Убрано ") + count_text(removed_, "шар", "шара", "шаров");
    if (points > 0) removal += QStringLiteral(", +") + count_text(points, "очко", "очка", "очков");
    parts << removal + QLatin1Char('.');
  }
  if (score_ != score_before_ || turn_ != turn::move) parts << QStringLiteral("Счёт: %1.").arg(score_);
  if (next_changed_) {
    QStringList colours_shown;
    for (int s : next_) colours_shown << (s > 0 ? colour_name(colour_of_sprite(s)) : QStringLiteral("пусто"));
    parts << QStringLiteral("Следующие: ") + colours_shown.join(QStringLiteral(", ")) + QLatin1Char('.');
  }
  landed_.clear();
  removed_ = 0;
  score_before_ = score_;
  next_changed_ = false;
  pending_ = false;
  turn_ = turn::move;
  moved_from_ = -1;
  return parts.join(QLatin1Char(' '));
}

}  // namespace zanbo
