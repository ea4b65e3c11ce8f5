// A table longer than its 330 bytes is written in place; when the fsync or the close of such a write
// fails (strace injects EIO into the game's own calls on the table), its bytes may be in the file
// all the same. The game end goes on: its entry lands once, with the name typed, the entries below
// moved down by one and the bytes past the table kept.
// Runs only through records_failed_in_place_writes (strace is part of the test bench).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <vector>

#include "fixture.h"
#include "tables.h"
#include "records/place_search.h"
#include "records/table_format.h"

namespace zanbo {
namespace {

using test::file_bytes;
using test::put_file;


// Fifteen entries of 900, 850, ... 200 points.
winners_table old_table() {
  std::vector<int16> points;
  for (int k = 0; k < table_places; ++k) points.push_back(static_cast<int16>(900 - 50 * k));
  return test::table_of(points);
}

const QByteArray tail = "bytes past the table, kept where they are";

struct failed_call {
  const char* what;
  const char* call;  // the table's call that fails, with EIO
  int when;          // the how-manieth of those calls on the table
  int16 score;
  int place;
  friend void PrintTo(const failed_call& c, std::ostream* os) { *os << c.what; }
};

class failed_in_place_write : public ::testing::TestWithParam<failed_call> {
 protected:
  void SetUp() override {
    if (qEnvironmentVariable("ZANBO_STRACE").isEmpty()) GTEST_SKIP() << "run through records_failed_in_place_writes";
  }
};

TEST_P(failed_in_place_write, the_entry_lands_once_with_its_name) {
  const failed_call& c = GetParam();
  QTemporaryDir dir;
  const QString tbl = dir.filePath(QStringLiteral("winzanbo.tbl"));
  ASSERT_TRUE(put_file(tbl, table_bytes(old_table()) + tail));
  ASSERT_TRUE(put_file(tbl + QStringLiteral(".go"), "go"));

  QProcess game;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));  // no leak check under ptrace
  game.setProcessEnvironment(env);
  const QString call = QString::fromLatin1(c.call);
  game.start(QStringLiteral("strace"),
             {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
              QStringLiteral("-P"), tbl, QStringLiteral("-e"), QStringLiteral("trace=") + call, QStringLiteral("-e"),
              QStringLiteral("inject=%1:error=EIO:when=%2").arg(call).arg(c.when), test::game_ends_helper(), tbl,
              QStringLiteral("Имя"), QString::number(c.score), QStringLiteral("1")});
  ASSERT_TRUE(game.waitForFinished(20000));
  const QString said = QString::fromUtf8(game.readAllStandardError());
  EXPECT_EQ(game.exitCode(), 0) << "the game says its entry was not saved: " << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("ошибка ввода-вывода"))) << "the injected failure was not met: "
                                                                     << said.toStdString();

  winners_table expected = old_table();
  enter_result(expected, c.place, c.score);
  assign_name(expected.winners[c.place], QStringLiteral("Имя0"));
  const QByteArray now = file_bytes(tbl);
  const winners_list got = parse_table(now);
  for (int k = 0; k < table_places; ++k) {
    EXPECT_EQ(got[k].name.toStdString(), expected.winners[k].name.toStdString()) << "place " << k + 1;
    EXPECT_EQ(got[k].points, expected.winners[k].points) << "place " << k + 1;
  }
  EXPECT_EQ(now.mid(table_bytes_size), tail);
}

// The table's calls on its file, in order: the start-up read's close, then at the game end the read's
// close and the in-place write's fsync and close; the name's step reads and writes again.
INSTANTIATE_TEST_SUITE_P(calls, failed_in_place_write,
                         ::testing::Values(failed_call{"entry_fsync_place_1", "fsync", 1, 2000, 0},
                                           failed_call{"entry_fsync_place_4", "fsync", 1, 760, 3},
                                           failed_call{"name_fsync_place_1", "fsync", 2, 2000, 0},
                                           failed_call{"name_fsync_place_15", "fsync", 2, 201, 14},
                                           failed_call{"entry_close_place_1", "close", 3, 2000, 0}),
                         [](const auto& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace zanbo
