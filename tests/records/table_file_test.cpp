// The table file on disk: loading with its recoveries, and saves that keep what is not ours.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include "fixture.h"
#include "records/table_file.h"
#include "records/table_format.h"
#include "records/whole_file.h"

namespace zanbo {
namespace {

using test::file_bytes;
using test::fixture;
using test::put_file;

const QString blanks(20, QChar(u' '));

class TableFile : public ::testing::Test {
 protected:
  QString path(const char* name = "winzanbo.tbl") const { return dir_.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir_;
};

TEST_F(TableFile, MissingFileIsCreatedEmptyAndStaysEmptyWithoutAnEntry) {
  const winners_table table = load_winners(path());
  EXPECT_FALSE(table.winners_dirty);
  EXPECT_EQ(table.winners[0].points, 0);
  ASSERT_TRUE(QFileInfo::exists(path()));
  EXPECT_EQ(QFileInfo(path()).size(), 0);
  EXPECT_FALSE(save_winners(path(), table));
  EXPECT_EQ(QFileInfo(path()).size(), 0);
}

TEST_F(TableFile, ThreeRecordsLoadAndTheRestIsEmptyAndClean) {
  ASSERT_TRUE(put_file(path(), fixture("three_records.tbl")));
  const winners_table table = load_winners(path());
  EXPECT_FALSE(table.winners_dirty);
  EXPECT_EQ(table.winners[0].name, QStringLiteral("Игрок               "));
  EXPECT_EQ(table.winners[2].points, -7);
  EXPECT_EQ(table.winners[3].name, QString(20, QChar(0)));
  EXPECT_EQ(table.winners[14].points, 0);
}

TEST_F(TableFile, NegativeFirstPoints) {
  ASSERT_TRUE(put_file(path(), fixture("minus_five.tbl")));
  EXPECT_EQ(load_winners(path()).winners[0].points, -5);
}

TEST_F(TableFile, TableThatCannotBeOpenedIsClearedAndDirty) {
  // Root reads any file whatever its mode, so the cases are paths that cannot be a file at all.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("winzanbo.tbl")));
  const QString cases[] = {path(), dir_.filePath(QStringLiteral("missing/winzanbo.tbl"))};
  for (const QString& p : cases) {
    const winners_table table = load_winners(p);
    EXPECT_TRUE(table.winners_dirty) << p.toStdString();
    for (const winner_record& entry : table.winners) {
      EXPECT_EQ(entry.name, blanks);
      EXPECT_EQ(entry.points, 0);
    }
    // The save at exit is tried and fails without a word.
    EXPECT_FALSE(save_winners(p, table));
  }
  EXPECT_TRUE(QFileInfo(path()).isDir());
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("missing"))));
}

TEST_F(TableFile, SaveWritesTheWholeTableAndKeepsBytesPastIt) {
  const QByteArray old = fixture("tail_331.tbl");
  ASSERT_TRUE(put_file(path(), old));
  winners_table table = load_winners(path());
  table.winners[5].points = 77;
  assign_name(table.winners[5], QStringLiteral("Новый"));
  table.winners_dirty = true;
  ASSERT_TRUE(save_winners(path(), table));

  const QByteArray now = file_bytes(path());
  ASSERT_EQ(now.size(), 331);
  EXPECT_EQ(now.right(1), old.right(1));
  EXPECT_EQ(now.left(330), table_bytes(table));
  EXPECT_EQ(now.left(5 * 22), old.left(5 * 22));
}

TEST_F(TableFile, SaveAfterAnEntryInAnEmptyFile) {
  winners_table table = load_winners(path());
  table.winners[0].points = 3;
  assign_name(table.winners[0], QString());
  table.winners_dirty = true;
  ASSERT_TRUE(save_winners(path(), table));
  const QByteArray now = file_bytes(path());
  ASSERT_EQ(now.size(), 330);
  EXPECT_EQ(now.left(22), QByteArray(20, ' ') + QByteArray("\x03\x00", 2));
  EXPECT_EQ(now.mid(22), QByteArray(308, '\0'));  // entries never filled are zero bytes
}

TEST_F(TableFile, SaveOfATableThatWasNotChangedWritesNothing) {
  ASSERT_TRUE(put_file(path(), fixture("three_records.tbl")));
  EXPECT_FALSE(save_winners(path(), load_winners(path())));
  EXPECT_EQ(file_bytes(path()), fixture("three_records.tbl"));
}

// Stands for a crash after the temporary file is complete and before it replaces the table.
[[noreturn]] void crash_before_rename() { _exit(3); }

TEST_F(TableFile, CrashBetweenTemporaryFileAndRenameLeavesTheOldFileWhole) {
  const QByteArray old = fixture("full_330.tbl");
  ASSERT_TRUE(put_file(path(), old));
  const QByteArray replacement = table_bytes(winners_list{});
  EXPECT_EXIT(write_whole_file(path(), replacement, old_tail::drop, crash_before_rename), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(file_bytes(path()), old);

  // Without the crash the same write replaces the file.
  ASSERT_TRUE(write_whole_file(path(), replacement));
  EXPECT_EQ(file_bytes(path()), replacement);
}

}  // namespace
}  // namespace zanbo
