#include "window/game_end/playername_form.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "records/ansi_names.h"
#include "texts/window_texts.h"
#include "window/toolkit/dialog_font.h"
#include "window/toolkit/window_decorations.h"
#include "window/toolkit/twips.h"

namespace zanbo {

namespace {

// Only what the table file's code page holds can be typed or pasted, so the name shown is the name kept.
class code_page_validator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override { return code_page_holds(input) ? Acceptable : Invalid; }
};

}  // namespace

playername_form::playername_form(QWidget* owner) : QDialog(owner, fixed_dialog_flags()) {
  setWindowTitle(QString::fromUtf8(texts::name_caption));
  setModal(true);
  ask_for_title_bar_only(this);
  setFixedSize(px(3450), px(1380));

  nametext_ = new QLineEdit(this);
  nametext_->setObjectName(QStringLiteral("nametext"));
  nametext_->setFont(dialog_font());
  nametext_->setGeometry(px(225), px(120), px(3000), px(360));
  nametext_->setMaxLength(std::numeric_limits<int>::max());
  nametext_->setValidator(new code_page_validator(nametext_));
  // The box has no label beside it; the caption says what goes in.
  nametext_->setAccessibleName(QString::fromUtf8(texts::name_box_name));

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

void playername_form::closeEvent(QCloseEvent* event) {
  done(QDialog::Rejected);
  event->accept();
}

}  // namespace zanbo
