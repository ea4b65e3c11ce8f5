// The two ends of the real program that never reach its unload, each in a child process of its own
// (the program as main() starts it, offscreen): Qt's exit(1) when the X connection breaks, which the
// program's exit hook answers by saving, with the name being typed; and a session's SIGTERM, which
// saves before it asks the display to close anything.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>

#include "window/app/program.h"

namespace zanbo::testing {
namespace {

class program_exit : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/zanbo-exit-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  std::string file(const char* name) const { return folder_ + "/" + name; }
  QByteArray bytes_of(const char* name) const {
    QFile f(QString::fromStdString(file(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Runs `act` on the started program in a child process, in the test's folder, then its event loop;
  // the child's exit status.
  int in_a_child(const std::function<void(zanbo_form&)>& act) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(folder_.c_str()) != 0) ::_exit(90);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      int argc = 1;
      char name[] = "winzanbo";
      char* argv[] = {name, nullptr};
      program game(argc, argv);
      if (!game.goes_on()) ::_exit(91);
      act(game.form());
      ::_exit(game.exec());
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the child died by signal " << WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string folder_;
};

// Calls `step` with the first modal window titled `title`, as soon as it is open.
void when_open(const char* title, const std::function<void(QWidget*)>& step) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, [poll, title, step] {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr || w->windowTitle() != QString::fromUtf8(title)) return;
    poll->stop();
    step(w);
  });
  poll->start(5);
}

TEST_F(program_exit, a_lost_display_s_exit_saves_the_name_being_typed) {
  // Fifteen entries of -1 point: a game finished at once takes place 1.
  std::string table;
  for (int k = 0; k < 15; ++k) {
    std::string name = "old " + std::to_string(k);
    name.resize(20, ' ');
    table += name + "\xff\xff";
  }
  QFile f(QString::fromStdString(file("winzanbo.tbl")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(table.data(), static_cast<qint64>(table.size())), 330);
  f.close();

  const int status = in_a_child([](zanbo_form& form) {
    form.param_menu_Click(0);  // sound off
    when_open("Введите имя игрока", [](QWidget* names) {
      names->findChild<QLineEdit*>()->setText(QStringLiteral("Vera"));
      // What Qt's X11 back end does when its connection breaks.
      std::exit(1);
    });
    QTimer::singleShot(0, &form, [&form] { form.game_menu_Click(1); });
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(bytes_of("winzanbo.tbl").left(22), QByteArray("Vera                \0\0", 22));
  EXPECT_TRUE(bytes_of("winzanbo.ini").contains("Sound = No\r\n")) << bytes_of("winzanbo.ini").toStdString();
}

TEST_F(program_exit, a_session_s_end_saves_before_it_closes_anything) {
  const int status = in_a_child([this](zanbo_form& form) {
    form.param_menu_Click(0);  // sound off
    when_open("О программе", [this](QWidget* about) {
      // The first thing the session's end asks of the display is to close this box: by then the
      // settings must be on the disk, for a display that never answers.
      struct closed_watch final : QObject {
        std::string ini;
        bool eventFilter(QObject*, QEvent* e) override {
          if (e->type() == QEvent::Hide) {
            QFile f(QString::fromStdString(ini));
            const bool saved = f.open(QIODevice::ReadOnly) && f.readAll().contains("Sound = No\r\n");
            if (!saved) ::_exit(3);
          }
          return false;
        }
      };
      auto* watch = new closed_watch;
      watch->ini = file("winzanbo.ini");
      about->installEventFilter(watch);
      ::raise(SIGTERM);
    });
    QTimer::singleShot(0, &form, [&form] { form.help_menu_Click(0); });
  });
  EXPECT_EQ(status, 0) << (status == 3 ? "the box was closed before the settings were saved" : "");
  EXPECT_TRUE(bytes_of("winzanbo.ini").contains("Sound = No\r\n"));
}

}  // namespace
}  // namespace zanbo::testing
