#include "window/game_end/game_end.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "window/game_end/pending_entry.h"
#include "window/game_end/playername_form.h"
#include "texts/window_texts.h"
#include "window/game_end/table_form.h"
#include "window/toolkit/window_decorations.h"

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
  // Its OK reads as every other OK of the game: the style's icon for a standard button dropped.
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  ask_for_title_bar_only(&box, title_bar_buttons::close);
  box.exec();
}

// The table as it stands, with what still waits; shown again whenever a step taken meanwhile lands it.
void show_table_as_it_stands(QWidget* owner, winners_store& winners, pending_entry& pending) {
  table_form form(owner, winners.table().winners, winners.new_entry(), waiting_notice(winners));
  QObject::connect(&pending, &pending_entry::settled, &form,
                   [&] { form.show_table(winners.table().winners, winners.new_entry(), waiting_notice(winners)); });
  pending.follow();
  form.exec();
}

}  // namespace

void show_winners_table(QWidget* owner, const winners_table& table, int16 new_entry) {
  table_form form(owner, table.winners, new_entry);
  form.exec();
}

int16 show_current_table(QWidget* owner, winners_store& winners, pending_entry& pending) {
  winners.refresh();
  show_table_as_it_stands(owner, winners, pending);
  return winners.record();
}

game_end_result finish_game(QWidget* owner, winners_store& winners, pending_entry& pending, int16 score) {
  if (winners.enter_score(score) >= 0) {
    pending.follow();
    if (const std::optional<QString> name = ask_name(owner)) winners.name_entry(*name);
  } else {
    say_no_place(owner);
  }
  show_table_as_it_stands(owner, winners, pending);
  return {winners.new_entry(), winners.record()};
}

}  // namespace zanbo
