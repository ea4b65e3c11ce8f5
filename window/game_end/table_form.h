#pragma once
// "Таблица победителей": the fifteen entries, the new one in red. Enter and Esc both press its OK.
// While this game's entry is not in the file yet, a line below the button says so, and why.
#include <QDialog>

#include <array>

#include "records/winner_record.h"

class QLabel;

namespace zanbo {

class table_form : public QDialog {
  Q_OBJECT

 public:
  // `waiting`: why this game's entry is not saved yet; empty when nothing waits.
  table_form(QWidget* owner, const winners_list& winners, int16 new_entry, const QString& waiting = {});

  // The rows and the line below shown again, as the table stands now.
  void show_table(const winners_list& winners, int16 new_entry, const QString& waiting);

 private:
  std::array<QLabel*, table_places> number_{}, name_{}, score_{};
  QLabel* waiting_ = nullptr;
};

}  // namespace zanbo
