#pragma once
// "Введите имя игрока": the player types the name of the new entry. Only its OK button closes it.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zanbo {

class playername_form : public QDialog {
  Q_OBJECT

 public:
  explicit playername_form(QWidget* owner);

  // The text as typed, untrimmed.
  QString typed_name() const;

  // There is no cancel button: Esc and close requests leave the dialog open.
  void reject() override;

 private:
  QLineEdit* nametext_;
  QPushButton* command1_;
};

}  // namespace zanbo
