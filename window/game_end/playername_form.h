#pragma once
// "Введите имя игрока": the player types the name of the new entry. OK keeps it; a close by the window
// manager closes the dialog without OK. Only characters the table file can hold can be typed.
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

  // There is no cancel button: Esc leaves the dialog open.
  void reject() override;

 protected:
  // Closed by the window manager (its close box, Alt+F4): the dialog ends without OK.
  void closeEvent(QCloseEvent* event) override;

 private:
  QLineEdit* nametext_;
  QPushButton* command1_;
};

}  // namespace zanbo
