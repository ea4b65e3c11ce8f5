#include <QMessageBox>
#include <QString>

#include "window/game_end/game_end.h"
#include "window/game_end/playername_form.h"
#include "window/game_end/table_form.h"
#include "records/winners_file.h"

namespace zanbo {

namespace {

// The record shows place 1 of the table as last read, which another game may have raised.
void follow_place_1(const winners_table& table, game& g) {
  if (table.winners[0].points != g.record()) g.set_record(table.winners[0].points);
}

}  // namespace

void show_winners_table(QWidget* owner, const winners_table& table, int16 new_entry) {
  table_form form(owner, table.winners, new_entry);
  form.exec();
}

void show_current_table(QWidget* owner, winners_file& file, winners_table& table, game& g) {
  const int place = file.refresh(table);
  // Other games may have moved this game's entry, or pushed it out.
  if (g.new_entry() >= 0) g.set_new_entry(static_cast<int16>(place));
  show_winners_table(owner, table, g.new_entry());
  follow_place_1(table, g);
}

void finish_game(QWidget* owner, winners_file& file, winners_table& table, game& g) {
  const int place = file.enter(table, g.score());
  if (place >= 0) {
    g.set_new_entry(static_cast<int16>(place));
    playername_form names(owner);
    // Closed any other way (the program ending), the entry keeps its blank name.
    if (names.exec() == QDialog::Accepted) {
      g.set_new_entry(static_cast<int16>(file.name_entry(table, names.typed_name())));
    }
  } else {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(game_over_title), QString::fromUtf16(game_over_text),
                    QMessageBox::Ok, owner);
    box.exec();
  }
  show_winners_table(owner, table, g.new_entry());
  follow_place_1(table, g);
}

}  // namespace zanbo
