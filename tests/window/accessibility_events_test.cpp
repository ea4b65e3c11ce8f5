// What a screen reader hears from the real window, caught offscreen as the accessibility events Qt
// would pass on: the selected cell, and each turn's one notice, told when the turn is over.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "window/form/cell_names.h"

#include <vector>

#include "form_fixture.h"

namespace zanbo::testing {
namespace {

// Read as the event comes: its object may be gone (a dialog) by the time the test looks.
struct heard {
  QAccessible::Event type;
  bool is_notice;       // the notification's event
  int cell;             // the board cell's, -1 for anything else
  QString notice;       // the notification's name, for its events
  bool dialog_open;     // a modal dialog of the program stood open
  bool turn_going;      // a removal or its waiting turn was still under way
};

std::vector<heard> events;
const zanbo_form* watched = nullptr;

void record(QAccessibleEvent* e) {
  if (watched == nullptr) return;
  auto* status = qobject_cast<board_status*>(e->object());
  auto* cell = qobject_cast<picture_cell*>(e->object());
  const bool on_board = cell != nullptr && qobject_cast<board_widget*>(cell->parentWidget()) != nullptr;
  const game& g = watched->state();
  events.push_back({e->type(), status != nullptr, on_board ? cell->index() : -1,
                    status != nullptr ? status->notice() : QString(), QApplication::activeModalWidget() != nullptr,
                    g.removing() != 0 || g.turn_waiting()});
}

class accessibility_events : public form_fixture {
 protected:
  void SetUp() override {
    form_fixture::SetUp();
    QAccessible::installUpdateHandler(&record);
    // What a screen reader on the bus would do: without it Qt drops every event.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
  }
  void TearDown() override {
    watched = nullptr;
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    form_fixture::TearDown();
  }
  zanbo_form& open() {
    zanbo_form& f = open_form();
    watched = &f;
    events.clear();
    return f;
  }
  // The notices told since the last call, each once, as the notification is shown again.
  std::vector<heard> notices() {
    std::vector<heard> out;
    for (const heard& h : events)
      if (h.type == QAccessible::ObjectShow && h.is_notice) out.push_back(h);
    events.clear();
    return out;
  }
  std::vector<std::pair<QAccessible::Event, int>> selection_events() {
    std::vector<std::pair<QAccessible::Event, int>> out;
    for (const heard& h : events)
      if (h.cell >= 0 && (h.type == QAccessible::SelectionAdd || h.type == QAccessible::SelectionRemove))
        out.emplace_back(h.type, h.cell);
    events.clear();
    return out;
  }
};

std::vector<QString> texts(const std::vector<heard>& told) {
  std::vector<QString> out;
  for (const heard& h : told) out.push_back(h.notice);
  return out;
}

TEST_F(accessibility_events, the_selected_cell_follows_each_press) {
  zanbo_form& f = open();
  std::string b(81, '.');
  b[0] = '1';
  b[1] = '2';
  set_board(b);
  (void)f;
  press(0);
  EXPECT_EQ(selection_events(), (std::vector<std::pair<QAccessible::Event, int>>{{QAccessible::SelectionAdd, 0}}));
  press(1);
  EXPECT_EQ(selection_events(), (std::vector<std::pair<QAccessible::Event, int>>{{QAccessible::SelectionRemove, 0},
                                                                               {QAccessible::SelectionAdd, 1}}));
  press(1);
  EXPECT_EQ(selection_events(), (std::vector<std::pair<QAccessible::Event, int>>{}));
  press(10);
  EXPECT_EQ(selection_events(), (std::vector<std::pair<QAccessible::Event, int>>{{QAccessible::SelectionRemove, 1}}));
}

TEST_F(accessibility_events, a_turn_is_told_once_after_its_removal_has_vanished) {
  open();
  std::string b(81, '.');
  for (int k : {36, 37, 38, 39, 0}) b[k] = '1';
  set_board(b);
  press(0);
  EXPECT_TRUE(notices().empty()) << "a selection is heard as the cell's state";
  press(40);
  const std::vector<heard> told = notices();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].notice, QStringLiteral("Убрано 5 шаров, +5 очков: ряд 5, столбцы 1–5. Счёт: 5."));
  EXPECT_FALSE(told[0].turn_going) << "told while the removal was still vanishing";
}

TEST_F(accessibility_events, the_end_is_told_before_the_dialogs_and_the_place_once_in_the_table) {
  zanbo_form& f = open();
  st().score = 7;
  QString place_read, table_description = QStringLiteral("?");
  modal_script answers({
      [&](QWidget* name_box) { QTest::keyClick(name_box->findChild<QLineEdit*>(), Qt::Key_Return); },
      [&](QWidget* table) {
        place_read = table->findChild<QLabel*>(QStringLiteral("number_label_0"))->accessibleName();
        table_description = table->accessibleDescription();
        QTest::keyClick(table, Qt::Key_Return);
      },
  });
  f.game_action(game_item::finish)->trigger();
  const std::vector<heard> told = notices();
  // The table reads the new place in its row; nothing repeats it as the focus comes back to the board.
  EXPECT_EQ(place_read, QStringLiteral("Место 1: 7, ваше место"));
  EXPECT_EQ(table_description, QString());
  ASSERT_EQ(texts(told), std::vector<QString>{QStringLiteral("Игра окончена. Счёт: 7.")});
  EXPECT_FALSE(told[0].dialog_open) << "a notice told under the game end's dialogs";
  // A press on the finished board tells the end and the place.
  press(0);
  EXPECT_EQ(texts(notices()), std::vector<QString>{QStringLiteral("Игра окончена. Счёт: 7. Ваше место: 1.")});
}

TEST_F(accessibility_events, undo_with_nothing_to_undo_answers_and_changes_no_text) {
  zanbo_form& f = open();
  QList<QLabel*> labels = f.findChildren<QLabel*>();
  QStringList before;
  for (QLabel* l : labels) before << l->text();
  // The window's shortcuts answer only in the active window.
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  notices();
  QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(texts(notices()), std::vector<QString>{QStringLiteral("Отменить нельзя.")});
  QStringList after;
  for (QLabel* l : labels) after << l->text();
  EXPECT_EQ(after, before);
}

TEST_F(accessibility_events, hidden_previews_are_not_told_until_they_are_shown) {
  zanbo_form& f = open();
  f.param_action(param_item::show_next)->trigger();  // hides them
  ASSERT_FALSE(g().show_next());
  std::string b(81, '.');
  b[0] = '1';
  set_board(b);
  press(0);
  press(1);
  std::vector<heard> told = notices();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].notice.startsWith(QStringLiteral("Новые шары: "))) << told[0].notice.toStdString();
  EXPECT_FALSE(told[0].notice.contains(QStringLiteral("Следующие"))) << told[0].notice.toStdString();
  f.game_action(game_item::new_game)->trigger();
  told = notices();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_FALSE(told[0].notice.contains(QStringLiteral("Следующие"))) << told[0].notice.toStdString();
  f.param_action(param_item::show_next)->trigger();
  const auto& next = g().next_balls();
  EXPECT_EQ(texts(notices()), std::vector<QString>{QStringLiteral("Следующие: %1, %2, %3.")
                                                       .arg(colour_name(next[0]), colour_name(next[1]), colour_name(next[2]))});
}

}  // namespace
}  // namespace zanbo::testing
