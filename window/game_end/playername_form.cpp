/*
 * Lays out a fixed-size modal dialog with a text box and an OK button, whose click ends exec()
 * with Accepted; the text is then read from the still living box.
 */
#include "window/game_end/playername_form.h"

#include <QLineEdit>
#include <QPushButton>

#include "window/form/dialog_font.h"
#include "window/form/twips.h"

namespace zanbo {

playername_form::playername_form(QWidget* owner) : QDialog(owner, bare_dialog_flags()) {
  setWindowTitle(QStringLiteral("Введите имя игрока"));
  setModal(true);
  setFixedSize(px(3450), px(1380));

  nametext_ = new QLineEdit(this);
  nametext_->setObjectName(QStringLiteral("nametext"));
  nametext_->setFont(dialog_font());
  nametext_->setGeometry(px(225), px(120), px(3000), px(360));
  // QLineEdit stops at 32767 characters by default; this lifts that limit.
  nametext_->setMaxLength(std::numeric_limits<int>::max());
  // The box has no label beside it; the caption says what goes in.
  nametext_->setAccessibleName(QStringLiteral("Имя игрока"));

  command1_ = new QPushButton(QStringLiteral("OK"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(px(1200), px(840), px(1050), px(375));
  command1_->setDefault(true);
  connect(command1_, &QPushButton::clicked, this, &QDialog::accept);

  nametext_->setFocus();
}

QString playername_form::typed_name() const { return nametext_->text(); }

// QDialog sends both Esc and the close event here; as the dialog stays visible, the close event is
// then ignored.
void playername_form::reject() {}

}  // namespace zanbo
