// The about box: which button Enter presses, and the help viewer it starts beside it. (That the
// viewer takes keys while the box is open is seen with the real program, in about_box_help.sh.)
#include <signal.h>

#include <QFile>
#include <QPushButton>
#include <QWindow>

#include "form_fixture.h"
#include "window/presentation/help_launcher.h"

namespace zanbo::testing {
namespace {

using about_box_test = form_fixture;

QPushButton* button(QWidget* box, int index) {
  return box->findChild<QPushButton*>(QStringLiteral("Command1_%1").arg(index));
}

// The help viewer the game runs, if any.
bool help_running() { return help_viewer_pid() > 0 && ::kill(help_viewer_pid(), 0) == 0; }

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
      help_shown = help_running();
      end_help();
      if (still_open) key_into_window(box, Qt::Key_Escape);
    }});
    f.help_action(help_item::about)->trigger();
    EXPECT_EQ(still_open, !s.box_closes);
    EXPECT_EQ(help_shown, !s.box_closes);  // only "Справка" opens the help
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST_F(about_box_test, the_help_starts_beside_the_box_and_outlives_it) {
  write_long_help(path("winzanbo.hlp"));
  zanbo_form& f = open_form();
  bool box_open_after_help = false;
  bool help_started = false;
  modal_script answers({[&](QWidget* box) {
    button(box, 1)->click();
    QApplication::processEvents();
    box_open_after_help = box->isVisible() && QApplication::activeModalWidget() == box;
    help_started = help_running();
    button(box, 0)->click();
  }});
  f.help_action(help_item::about)->trigger();
  EXPECT_TRUE(box_open_after_help);
  EXPECT_TRUE(help_started);
  // The main window was blocked meanwhile, and is free again; the help stays.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(help_running());
  end_help();
  EXPECT_EQ(help_viewer_pid(), 0);
}

}  // namespace
}  // namespace zanbo::testing
