#include "window/game_end/game_end.h"

#include <QMessageBox>
#include <QString>

#include "window/game_end/playername_form.h"
#include "window/game_end/table_form.h"

namespace zanbo {

void show_winners_table(QWidget* owner, const winners_table& table, int16 new_entry) {
  table_form form(owner, table.winners, new_entry);
  form.exec();
}

int16 show_current_table(QWidget* owner, winners_store& winners) {
  winners.refresh();
  show_winners_table(owner, winners.table(), winners.new_entry());
  return winners.record();
}

game_end_result finish_game(QWidget* owner, winners_store& winners, int16 score) {
  const game_end_result end = winners.end_game(score, [owner]() -> std::optional<QString> {
    playername_form names(owner);
    // Closed any other way (the program ending), the entry keeps its blank name.
    if (names.exec() != QDialog::Accepted) return std::nullopt;
    return names.typed_name();
  });
  if (end.place < 0) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(game_over_title), QString::fromUtf16(game_over_text),
                    QMessageBox::Ok, owner);
    box.exec();
  }
  show_winners_table(owner, winners.table(), end.place);
  return end;
}

}  // namespace zanbo
