// What a save that fails says on stderr: one line for each file and cause, however often a game's
// steps try again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "fixture.h"
#include "records/settings_file.h"
#include "records/table_file.h"
#include "records/winners_file.h"

namespace zanbo {
namespace {

using test::fixture;
using test::put_file;

int lines_of(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(save_report, each_file_and_cause_is_said_once) {
  QTemporaryDir dir;
  const QString tbl = dir.filePath(QStringLiteral("winzanbo.tbl")), ini = dir.filePath(QStringLiteral("missing/winzanbo.ini"));
  ASSERT_TRUE(put_file(tbl, fixture("full_330.tbl")));
  ASSERT_EQ(::chmod(QFile::encodeName(tbl).constData(), 0444), 0);
  winners_table table = load_winners(tbl);
  table.winners_dirty = true;

  ::testing::internal::CaptureStderr();
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(save_winners(tbl, table));
  const std::string table_said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines_of(table_said), 1) << table_said;
  EXPECT_NE(table_said.find("winzanbo.tbl не сохранён: файл только для чтения"), std::string::npos) << table_said;

  // Another file is another line; its cause too is said once.
  ::testing::internal::CaptureStderr();
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(write_settings(ini, true, true, 0, 0));
  const std::string settings_said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines_of(settings_said), 1) << settings_said;
  EXPECT_NE(settings_said.find("winzanbo.ini не сохранён: нет такой папки"), std::string::npos) << settings_said;
}

}  // namespace
}  // namespace zanbo
