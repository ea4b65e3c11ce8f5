#include "window/game_end/game_end.h"

#include <QMessageBox>
#include <QString>

#include "window/game_end/playername_form.h"
#include "texts/window_texts.h"
#include "window/game_end/table_form.h"

namespace zanbo {

namespace {

// The name typed in the name dialog; nothing when it closed without OK (the program ending), and the
// entry then keeps its blank name.
std::optional<QString> ask_name(QWidget* owner) {
  playername_form names(owner);
  if (names.exec() != QDialog::Accepted) return std::nullopt;
  return names.typed_name();
}

void say_no_place(QWidget* owner) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(texts::game_over_title), QString::fromUtf8(texts::game_over_text),
                  QMessageBox::Ok, owner);
  box.exec();
}

}  // namespace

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
  if (winners.enter_score(score) >= 0) {
    if (const std::optional<QString> name = ask_name(owner)) winners.name_entry(*name);
  } else {
    say_no_place(owner);
  }
  show_winners_table(owner, winners.table(), winners.new_entry());
  return {winners.new_entry(), winners.record()};
}

}  // namespace zanbo
