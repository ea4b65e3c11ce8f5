/*
 * Ends a game through modal dialogs: a score that wins a place is entered before its name is
 * asked, another gets a message, and both paths then show the table.
 */
#include <QMessageBox>
#include <QString>

#include "records/game_end.h"
#include "records/playername_form.h"
#include "records/table_form.h"

namespace zanbo {

void show_winners_table(QWidget* owner, const winners_table& table, int16 new_entry) {
  table_form form(owner, table.winners, new_entry);
  form.exec();
}

void finish_game(QWidget* owner, winners_table& table, game& g) {
  const int16 place = place_search(table.winners, g.score);
  // Zero is a valid place; a negative one means the score did not make the table.
  if (place >= 0) {
    enter_result(table, place, g.score);
    g.new_entry = place;
    playername_form names(owner);
    // Closed any other way (the program ending), the entry keeps its blank name.
    if (names.exec() == QDialog::Accepted) assign_name(table.winners[place], names.typed_name());
  } else {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(game_over_title), QString::fromUtf16(game_over_text),
                    QMessageBox::Ok, owner);
    box.exec();
  }
  show_winners_table(owner, table, g.new_entry);
  // Reached once the table is closed, as exec() blocks; an equal score leaves the record alone.
  if (g.score > g.record) g.set_record(g.score);
}

}  // namespace zanbo
