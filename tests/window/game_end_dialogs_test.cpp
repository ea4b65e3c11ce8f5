// The game end's dialogs on the real main window: what the name box takes and the table file keeps,
// a close without OK, and a score column wide enough for every score.
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

#include "form_fixture.h"
#include "window/game_end/table_form.h"

namespace zanbo::testing {
namespace {

using game_end_dialogs = form_fixture;

// Fifteen entries of -32768 points: a game finished at once (score 0) takes place 1.
void write_lowest_table(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  for (int k = 0; k < 15; ++k) f.write(QByteArray(20, ' ') + QByteArray("\x00\x80", 2));
}

QByteArray first_name_bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.read(20) : QByteArray();
}

void type_text(QWidget* w, const QString& text) {
  for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key(ch.toUpper().unicode()), QString(ch), {});
}

QLabel* row_label(QWidget* form, const char* name, int k) {
  return form->findChild<QLabel*>(QString::fromLatin1(name) + u'_' + QString::number(k));
}

TEST_F(game_end_dialogs, the_name_box_takes_only_what_the_table_file_can_hold) {
  write_lowest_table(path("winzanbo.tbl"));
  zanbo_form& f = open_form();
  QString in_box, in_table;
  modal_script answers({
      [&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("nametext"));
        type_text(edit, QStringLiteral("Łukasz Jürgen Ёж"));
        edit->insert(QStringLiteral("→"));  // a paste the code page cannot hold
        in_box = edit->text();
        QTest::keyClick(edit, Qt::Key_Return);
      },
      [&](QWidget* w) {
        in_table = row_label(w, "name_label", 0)->text();
        QTest::keyClick(w, Qt::Key_Return);
      },
  });
  f.game_action(game_item::finish)->trigger();
  EXPECT_EQ(in_box, QStringLiteral("ukasz Jrgen Ёж"));
  EXPECT_EQ(in_table, fitted_name(in_box));
  // Ё and ж in windows-1251, then blanks to 20 bytes: the very name the table showed.
  EXPECT_EQ(first_name_bytes(path("winzanbo.tbl")), QByteArray("ukasz Jrgen \xa8\xe6      "));
}

TEST_F(game_end_dialogs, a_close_of_the_name_dialog_leaves_the_name_blank_and_the_table_follows) {
  write_lowest_table(path("winzanbo.tbl"));
  zanbo_form& f = open_form();
  bool closed = false;
  bool table_shown = false;
  modal_script answers({
      [&](QWidget* w) {
        type_text(w->findChild<QLineEdit*>(QStringLiteral("nametext")), QStringLiteral("Пётр"));
        closed = w->close();  // what the window manager's close box asks
      },
      [&](QWidget* w) {
        table_shown = w->windowTitle() == QStringLiteral("Таблица победителей");
        EXPECT_EQ(row_label(w, "name_label", 0)->text(), QString(20, u' '));
        EXPECT_TRUE(w->close());  // the table's close acts as its OK
      },
  });
  f.game_action(game_item::finish)->trigger();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(table_shown);
  EXPECT_EQ(first_name_bytes(path("winzanbo.tbl")), QByteArray(20, ' '));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(table_dialog, the_score_column_fits_the_widest_score_and_keeps_its_right_edge) {
  struct scores {
    int16 first, others;
  };
  for (const scores s : {scores{0, 0}, scores{-32768, -32768}, scores{32767, -5}}) {
    SCOPED_TRACE(s.first);
    winners_list winners{};
    for (auto& w : winners) {
      w.name = QStringLiteral("ШШШШШШШШШШШШШШШШШШШШ");
      w.points = s.others;
    }
    winners[0].points = s.first;
    table_form table(nullptr, winners, 0);
    for (int k = 0; k < 15; ++k) {
      QLabel* score = row_label(&table, "score_label", k);
      QLabel* name = row_label(&table, "name_label", k);
      const QFontMetrics metrics(score->font());
      EXPECT_GE(score->width(), metrics.horizontalAdvance(score->text())) << score->text().toStdString();
      EXPECT_GE(score->width(), metrics.boundingRect(score->text()).width());
      EXPECT_EQ(score->geometry().right(), 278);
      EXPECT_LT(name->geometry().right(), score->geometry().left());
      EXPECT_EQ(name->x(), 40);
    }
  }
}

}  // namespace
}  // namespace zanbo::testing
