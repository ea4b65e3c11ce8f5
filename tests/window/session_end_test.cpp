// The end of a session as the real window meets it: SIGTERM, SIGHUP and SIGINT raised in this process
// while a removal waits or a dialog of the game end is open close the window as its close box does.
#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QLineEdit>

#include "form_fixture.h"
#include "records/table_format.h"
#include "window/process/session_end.h"

namespace zanbo::testing {
namespace {

// Blue at 0..3; the blue ball at 13 moves up into 4 and completes the row.
std::string board_with_blue_row() {
  std::string b(cells, '.');
  for (int k : {0, 1, 2, 3, 13}) b[k] = '3';
  return b;
}

QByteArray read_all(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct session_signal {
  int number;
  const char* name;
};
const session_signal session_signals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};

class session_end_test : public form_fixture {
 protected:
  // A fresh window that the signals close, its files gone; `unloaded_` tells when it has unloaded.
  zanbo_form& open_closable() {
    form_.reset();
    QFile::remove(path("winzanbo.ini"));
    QFile::remove(path("winzanbo.tbl"));
    zanbo_form& f = open_form();
    unloaded_ = false;
    QObject::connect(&f, &zanbo_form::unloaded, [this] { unloaded_ = true; });
    EXPECT_TRUE(close_on_session_end(&f));
    return f;
  }
  void expect_settings_written() {
    const QByteArray ini = read_all(path("winzanbo.ini"));
    EXPECT_TRUE(ini.startsWith("[Main]\r\n"));
    EXPECT_EQ(ini.count("\r\n"), 5);
  }
  bool unloaded_ = false;
};

TEST_F(session_end_test, a_signal_during_a_removal_saves_and_ends_the_waiting_turn) {
  for (const session_signal& s : session_signals) {
    SCOPED_TRACE(s.name);
    zanbo_form& f = open_closable();
    f.timer().stop();  // the wait would last for ever without the signal
    set_board(board_with_blue_row());
    bool removing_when_sent = false;
    QTimer::singleShot(30, &f, [&] {
      removing_when_sent = g().removing() != 0;
      ::kill(::getpid(), s.number);
    });
    press(13);
    press(4);
    EXPECT_TRUE(removing_when_sent);
    EXPECT_TRUE(unloaded_);
    expect_settings_written();
    EXPECT_EQ(g().ball_count(), 0) << "no new balls after the wait";
  }
}

TEST_F(session_end_test, a_signal_with_the_name_dialog_open_keeps_the_entry_blank_and_shows_no_more) {
  for (const session_signal& s : session_signals) {
    SCOPED_TRACE(s.name);
    zanbo_form& f = open_closable();
    st().score = 5;
    QString seen;
    // Only the name dialog is answered, by the signal; the window shows nothing after it.
    modal_script answers({[&](QWidget* names) {
      seen = names->windowTitle();
      names->findChild<QLineEdit*>()->setText(QStringLiteral("Не успел"));
      ::kill(::getpid(), s.number);
    }});
    f.game_menu_Click(game_item::finish);
    EXPECT_TRUE(unloaded_);
    EXPECT_EQ(seen, QStringLiteral("Введите имя игрока"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const winners_list saved = parse_table(read_all(path("winzanbo.tbl")));
    EXPECT_EQ(saved[0].points, 5);
    EXPECT_EQ(saved[0].name, QString(name_length, QChar(u' ')));
    expect_settings_written();
  }
}

// The place a session's end writes is the one the window stands at, as read while it stays there: a
// place partly off the screen included.
TEST_F(session_end_test, a_signal_writes_a_partly_visible_place_as_read) {
  const QByteArray settings = "[Main]\r\nSound = Yes\r\nNext = Yes\r\nStartX = -157\r\nStartY = -90\r\n";
  for (const session_signal& s : session_signals) {
    SCOPED_TRACE(s.name);
    form_.reset();
    write_settings(settings);
    zanbo_form& f = open_form();
    unloaded_ = false;
    QObject::connect(&f, &zanbo_form::unloaded, [this] { unloaded_ = true; });
    ASSERT_TRUE(close_on_session_end(&f));
    ::kill(::getpid(), s.number);
    EXPECT_TRUE(QTest::qWaitFor([this] { return unloaded_; }, 10000));
    EXPECT_EQ(read_all(path("winzanbo.ini")), settings);
  }
}

}  // namespace
}  // namespace zanbo::testing
