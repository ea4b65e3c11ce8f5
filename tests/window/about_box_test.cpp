// The about box: which button Enter presses, and the help window it opens staying usable beside it.
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QWindow>

#include "form_fixture.h"

namespace zanbo::testing {
namespace {

using about_box_test = form_fixture;

QPushButton* button(QWidget* box, int index) {
  return box->findChild<QPushButton*>(QStringLiteral("Command1_%1").arg(index));
}

QTextBrowser* help_window() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* viewer = qobject_cast<QTextBrowser*>(w);
    if (viewer != nullptr && viewer->isVisible()) return viewer;
  }
  return nullptr;
}

// Keys go in through the window, as the window system delivers them: to the focused widget, and
// not at all to a window that a modal one blocks.
void key_into_window(QWidget* w, Qt::Key key) {
  ASSERT_NE(w->windowHandle(), nullptr);
  QTest::keyClick(w->windowHandle(), key);
}

// A help document long enough to scroll, in the working directory, where it is looked for first.
void write_long_help(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<html><body><h1>Zanbo</h1>");
  for (int i = 0; i < 300; ++i) f.write("<p>line</p>");
  f.write("</body></html>");
}

TEST_F(about_box_test, enter_presses_the_focused_button_and_ok_otherwise) {
  zanbo_form& f = open_form();
  struct step {
    const char* focus;  // "OK", "Справка" or "nothing"
    bool box_closes;
  };
  for (const step& s : {step{"OK", true}, step{"Справка", false}, step{"nothing", true}}) {
    SCOPED_TRACE(s.focus);
    bool still_open = false;
    bool help_shown = false;
    modal_script answers({[&](QWidget* box) {
      const QString focus = QString::fromUtf8(s.focus);
      if (focus == QStringLiteral("Справка")) button(box, 1)->setFocus(Qt::TabFocusReason);
      if (focus == QStringLiteral("nothing")) button(box, 0)->clearFocus();
      key_into_window(box, Qt::Key_Return);
      QApplication::processEvents();
      still_open = box->isVisible();
      help_shown = help_window() != nullptr;
      if (still_open) {
        // The help window is the active one now and would take the Esc itself.
        if (QTextBrowser* help = help_window()) help->close();
        key_into_window(box, Qt::Key_Escape);
      }
    }});
    f.help_action(0)->trigger();
    EXPECT_EQ(still_open, !s.box_closes);
    EXPECT_EQ(help_shown, !s.box_closes);  // only "Справка" opens the help
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    if (QTextBrowser* help = help_window()) help->close();
  }
}

TEST_F(about_box_test, the_help_window_takes_keys_while_the_box_stays_open) {
  write_long_help(path("winzanbo.hlp"));
  zanbo_form& f = open_form();
  bool box_open_after_help = false;
  int scrolled_to = -1;
  int scroll_end = 0;
  bool box_still_open = false;
  modal_script answers({[&](QWidget* box) {
    button(box, 1)->click();
    QApplication::processEvents();
    box_open_after_help = box->isVisible() && QApplication::activeModalWidget() == box;
    QTextBrowser* help = help_window();
    if (help == nullptr) return;
    QScrollBar* bar = help->verticalScrollBar();
    key_into_window(help, Qt::Key_End);
    scrolled_to = bar->value();
    scroll_end = bar->maximum();  // known once the whole document is laid out
    key_into_window(help, Qt::Key_Home);
    if (bar->value() != 0) scrolled_to = -2;
    box_still_open = box->isVisible();
    button(box, 0)->click();
  }});
  f.help_action(0)->trigger();
  EXPECT_TRUE(box_open_after_help);
  ASSERT_GT(scroll_end, 0) << "the help document does not scroll";
  EXPECT_EQ(scrolled_to, scroll_end) << "the help window took no keys while the box was open";
  EXPECT_TRUE(box_still_open);
  // The main window was blocked meanwhile, and is free again.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QTextBrowser* help = help_window();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  help->close();
}

}  // namespace
}  // namespace zanbo::testing
