#pragma once
// The about box.
#include <QDialog>

namespace zanbo {

class infoform final : public QDialog {
  Q_OBJECT

 public:
  explicit infoform(QWidget* owner);
  void Command1_Click(int Index);
};

}  // namespace zanbo
