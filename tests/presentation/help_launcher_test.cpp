// The game's side of the help: where it has the viewer look, and how it starts and ends the viewer.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <functional>

#include "window/presentation/help_launcher.h"

namespace zanbo {
namespace {

TEST(help_launcher, looks_in_the_working_directory_then_beside_the_program_then_the_data_folder) {
  const QStringList d = help_search_dirs();
  ASSERT_EQ(d.size(), 3);
  EXPECT_EQ(d[0], QDir::currentPath());
  EXPECT_EQ(d[1], QCoreApplication::applicationDirPath());
  EXPECT_EQ(d[2], QStringLiteral(ZANBO_DATA_DIR));
}

// The viewer beside the tests (a link to the built one) runs until it is ended: its document is not
// there, and it says so. However it ends, the game collects it then, asked by no one.
TEST(help_launcher, a_viewer_that_ends_is_collected_at_once) {
  const struct {
    const char* how;
    std::function<void(pid_t)> end;
  } ends[] = {
      {"it ends by itself", [](pid_t viewer) { ::kill(viewer, SIGTERM); }},
      {"the game ends it", [](pid_t) { end_help(); }},
  };
  for (const auto& e : ends) {
    SCOPED_TRACE(e.how);
    ASSERT_TRUE(show_help(QStringLiteral("no such document")));
    const pid_t viewer = help_viewer_pid();
    ASSERT_GT(viewer, 0);
    e.end(viewer);
    const QString process = QStringLiteral("/proc/%1").arg(viewer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(process); }, 10000)) << "left a zombie";
    EXPECT_EQ(help_viewer_pid(), 0);
  }
}

}  // namespace
}  // namespace zanbo
