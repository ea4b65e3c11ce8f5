#pragma once
// "Таблица победителей": the fifteen entries, the new one in red. Enter and Esc both press its OK.
#include <QDialog>

#include "records/winner_record.h"

namespace zanbo {

class table_form : public QDialog {
  Q_OBJECT

 public:
  table_form(QWidget* owner, const winners_list& winners, int16 new_entry);
};

}  // namespace zanbo
