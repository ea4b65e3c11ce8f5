#include "window/game_end/table_form.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "window/form/dialog_font.h"
#include "window/form/twips.h"

namespace zanbo {

namespace {

QLabel* row_label(QWidget* parent, const QString& name, int k, int left, int width, Qt::Alignment align,
                  const QString& text, const QColor& colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name + u'_' + QString::number(k));
  label->setFont(dialog_font());
  label->setGeometry(px(left), px(240 + 360 * k), px(width), px(255));
  label->setAlignment(align | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

}  // namespace

QString shown_name(const QString& name) {
  const qsizetype zero = name.indexOf(QChar(0));
  return zero < 0 ? name : name.left(zero);
}

table_form::table_form(QWidget* owner, const winners_list& winners, int16 new_entry)
    : QDialog(owner, bare_dialog_flags()) {
  setWindowTitle(QStringLiteral("Таблица победителей"));
  setModal(true);
  setFixedSize(px(4290), px(6270));

  const QColor blue(0, 0, 255), red(221, 0, 0);
  for (int k = 0; k < table_places; ++k) {
    const QColor& colour = k == new_entry ? red : blue;
    QLabel* number = row_label(this, QStringLiteral("number_label"), k, 120, 255, Qt::AlignRight,
                               QString::number(k + 1), colour);
    const QString name = shown_name(winners[k].name);
    const QString points = QString::fromStdString(number_text(winners[k].points));
    row_label(this, QStringLiteral("name_label"), k, 600, 2775, Qt::AlignLeft, name, colour);
    row_label(this, QStringLiteral("score_label"), k, 3480, 705, Qt::AlignRight, points, colour);
    // A screen reader reads a dialog's labels of a few words only: the place's label reads the
    // whole row, and the red of the new entry in words.
    QString row = QStringLiteral("Место %1: ").arg(k + 1);
    if (!name.trimmed().isEmpty()) row += name.trimmed() + QStringLiteral(", ");
    row += points.trimmed();
    if (k == new_entry) row += QStringLiteral(", ваше место");
    number->setAccessibleName(row);
  }

  if (new_entry >= 0) setAccessibleDescription(QStringLiteral("Ваше место: %1.").arg(new_entry + 1));
  auto* command1 = new QPushButton(QStringLiteral("OK"), this);
  command1->setObjectName(QStringLiteral("Command1"));
  command1->setGeometry(px(1485), px(5760), px(1320), px(375));
  command1->setDefault(true);
  connect(command1, &QPushButton::clicked, this, &QDialog::accept);
  // Esc reaches reject(), which closes the dialog as the OK button does.
}

}  // namespace zanbo
