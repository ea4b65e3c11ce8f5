// The game's side of the help: where it has the viewer look, and how it starts and ends the viewer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "window/presentation/help_viewer.h"

namespace zanbo {
namespace {

TEST(help_launcher, looks_in_the_working_directory_then_beside_the_program_then_the_data_folder) {
  const QStringList d = help_search_dirs();
  ASSERT_EQ(d.size(), 3);
  EXPECT_EQ(d[0], QDir::currentPath());
  EXPECT_EQ(d[1], QCoreApplication::applicationDirPath());
  EXPECT_EQ(d[2], QStringLiteral(ZANBO_DATA_DIR));
}

}  // namespace
}  // namespace zanbo
