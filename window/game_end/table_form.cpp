#include "window/game_end/table_form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <utility>

#include "rules/number_text.h"
#include "texts/window_texts.h"
#include "window/game_end/table_reading.h"
#include "window/toolkit/dialog_font.h"
#include "window/toolkit/window_decorations.h"
#include "window/toolkit/twips.h"

namespace zanbo {

namespace {

// The dialog as a screen reader meets it: one label per row (the place's, which reads the whole row)
// or per run of empty places (the first one's), the name and score labels left out, the OK button, and
// the line on an entry not saved yet.
class table_form_accessible final : public QAccessibleWidget {
 public:
  explicit table_form_accessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}

  int childCount() const override { return static_cast<int>(shown().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> c = shown();
    return index >= 0 && index < c.size() ? QAccessible::queryAccessibleInterface(c[index]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    return c != nullptr ? static_cast<int>(shown().indexOf(qobject_cast<QWidget*>(c->object()))) : -1;
  }

 private:
  QList<QWidget*> shown() const {
    QList<QWidget*> out;
    for (QWidget* w : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const QString name = w->objectName();
      if (name.startsWith(u"name_label") || name.startsWith(u"score_label") || w->isHidden()) continue;
      // A place read with the empty ones before it carries no text of its own.
      if (name.startsWith(u"number_label") && w->accessibleName().isEmpty()) continue;
      out << w;
    }
    return out;
  }
};

QAccessibleInterface* table_form_factory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("zanbo::table_form")) return new table_form_accessible(static_cast<QWidget*>(object));
  return nullptr;
}

// Left edge and width of a column, in pixels.
struct column {
  int left;
  int width;
};

QLabel* row_label(QWidget* parent, const QString& name, int k, Qt::Alignment align) {
  auto* label = new QLabel(parent);
  label->setObjectName(name + u'_' + QString::number(k));
  label->setFont(dialog_font());
  label->setAlignment(align | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  return label;
}

void show_in(QLabel* label, const QString& text, const QColor& colour, column c, int k) {
  label->setGeometry(c.left, px(240 + 360 * k), c.width, px(255));
  label->setText(text);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// The name and score columns. The scores keep their right edge and widen to the left, as far as the
// widest of them needs in the dialog's font ("-32768" does not fit the designed width); the names
// give way, keeping the gap between the two.
std::pair<column, column> name_and_score_columns(const winners_list& winners) {
  const QFontMetrics metrics(dialog_font());
  int widest = px(705);
  for (const winner_record& w : winners) {
    const QString points = QString::fromStdString(number_text(w.points));
    widest = std::max({widest, metrics.horizontalAdvance(points), metrics.boundingRect(points).width()});
  }
  const int score_right = px(3480) + px(705);
  const column score{score_right - widest, widest};
  const int gap = px(3480) - px(600) - px(2775);
  const column name{px(600), std::min(px(2775), score.left - gap - px(600))};
  return {name, score};
}

}  // namespace

table_form::table_form(QWidget* owner, const winners_list& winners, int16 new_entry, const QString& waiting)
    : QDialog(owner, fixed_dialog_flags()) {
  static const bool factory_installed = [] {
    QAccessible::installFactory(&table_form_factory);
    return true;
  }();
  (void)factory_installed;
  setWindowTitle(QString::fromUtf8(texts::table_caption));
  setModal(true);
  ask_for_title_bar_only(this);

  for (int k = 0; k < table_places; ++k) {
    number_[k] = row_label(this, QStringLiteral("number_label"), k, Qt::AlignRight);
    name_[k] = row_label(this, QStringLiteral("name_label"), k, Qt::AlignLeft);
    score_[k] = row_label(this, QStringLiteral("score_label"), k, Qt::AlignRight);
  }
  auto* command1 = new QPushButton(QStringLiteral("OK"), this);
  command1->setObjectName(QStringLiteral("Command1"));
  command1->setGeometry(px(1485), px(5760), px(1320), px(375));
  command1->setDefault(true);
  connect(command1, &QPushButton::clicked, this, &QDialog::accept);
  // Esc and the window manager's close reach reject(), which closes the dialog as the OK button does.

  // Below the button, only while this game's entry is not in the file yet.
  waiting_ = new QLabel(this);
  waiting_->setObjectName(QStringLiteral("waiting_label"));
  waiting_->setFont(dialog_font());
  waiting_->setWordWrap(true);
  waiting_->setTextFormat(Qt::PlainText);
  QPalette palette = waiting_->palette();
  palette.setColor(QPalette::WindowText, QColor(221, 0, 0));
  waiting_->setPalette(palette);
  show_table(winners, new_entry, waiting);
}

void table_form::show_table(const winners_list& winners, int16 new_entry, const QString& waiting) {
  const QColor blue(0, 0, 255), red(221, 0, 0);
  const auto [name_column, score_column] = name_and_score_columns(winners);
  // A screen reader reads a dialog's labels of a few words only: the place's label reads the whole
  // row, and the red of the new entry in words.
  const std::array<QString, table_places> read_aloud = places_read_aloud(winners, new_entry);
  for (int k = 0; k < table_places; ++k) {
    const QColor& colour = k == new_entry ? red : blue;
    const QString name = shown_name(winners[k].name);
    const QString points = QString::fromStdString(number_text(winners[k].points));
    show_in(number_[k], QString::number(k + 1), colour, {px(120), px(255)}, k);
    show_in(name_[k], name, colour, name_column, k);
    show_in(score_[k], points, colour, score_column, k);
    number_[k]->setAccessibleName(read_aloud[k]);
  }
  // The new place is read in its row; only an entry not saved yet has more to say.
  setAccessibleDescription(waiting);

  waiting_->setText(waiting);
  waiting_->setVisible(!waiting.isEmpty());
  const int below = waiting.isEmpty() ? 0 : waiting_->heightForWidth(px(4050)) + px(120);
  waiting_->setGeometry(px(120), px(6270), px(4050), below > 0 ? below - px(120) : 0);
  setFixedSize(px(4290), px(6270) + below);
}

}  // namespace zanbo
