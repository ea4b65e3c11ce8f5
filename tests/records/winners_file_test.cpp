// The table file shared by games in one folder: a lone game writes what it always wrote, only at the
// game end; games keep each other's entries; the kernel's lock beside the file, held live, by a
// stopped game, or impossible.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <signal.h>

#include <memory>
#include <vector>

#include "fixture.h"
#include "records/place_search.h"
#include "records/table_file.h"
#include "records/table_format.h"
#include "records/table_lock.h"
#include "records/winners_file.h"

namespace zanbo {
namespace {

using test::file_bytes;
using test::fixture;
using test::game_ends_helper;
using test::put_file;


class winners_file_test : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath(QStringLiteral("winzanbo.tbl")); }
  QString lock_path() const { return path() + QStringLiteral(".lock"); }
  QTemporaryDir dir_;
};

// The game end as it was when the table lived in memory until the exit: the place, and the bytes the
// exit wrote.
std::pair<int, QByteArray> written_at_exit_before(const QString& path, int16 score, const QString& name) {
  winners_table table = load_winners(path);
  const int place = place_search(table.winners, score);
  if (place >= 0) {
    enter_result(table, place, score);
    assign_name(table.winners[place], name);
  }
  save_winners(path, table);
  return {place, file_bytes(path)};
}

TEST_F(winners_file_test, a_lone_game_writes_the_bytes_it_wrote_at_exit_already) {
  struct lone_case {
    const char* fixture;  // nullptr: no file at start-up
    int16 score;
  };
  const lone_case cases[] = {
      {nullptr, 12},          {"three_records.tbl", 500}, {"three_records.tbl", 1},
      {"full_330.tbl", 3000}, {"tail_331.tbl", 40},       {"cut_25.tbl", 9},
      {"cut_in_points.tbl", 2}, {"minus_five.tbl", 0},    {"full_330.tbl", -32768},
  };
  for (const lone_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.fixture ? c.fixture : "no file") << ", score " << c.score);
    const QString name = QStringLiteral("Игрок 名");
    QFile::remove(path());
    if (c.fixture) {
      ASSERT_TRUE(put_file(path(), fixture(c.fixture)));
    }
    const auto [expected_place, expected] = written_at_exit_before(path(), c.score, name);
    QFile::remove(path());
    if (c.fixture) {
      ASSERT_TRUE(put_file(path(), fixture(c.fixture)));
    }
    const QByteArray at_start = file_bytes(path());

    winners_file file;
    winners_table table = file.load(path());
    const int place = file.enter(table, c.score);
    EXPECT_EQ(place, expected_place);
    if (place >= 0) {
      EXPECT_EQ(file_bytes(path()).mid(place * record_bytes, name_length), QByteArray(name_length, ' '))
          << "entered with a blank name at once";
      EXPECT_EQ(file.name_entry(table, name), place);
    } else {
      EXPECT_EQ(file_bytes(path()), at_start) << "no place: the file is not touched";
    }
    EXPECT_EQ(file_bytes(path()), expected) << "as the exit wrote it";
    EXPECT_FALSE(table.winners_dirty);
    file.save(table);
    EXPECT_EQ(file_bytes(path()), expected) << "the exit has nothing left to write";
    EXPECT_FALSE(QFileInfo::exists(lock_path())) << "the lock is gone with the step";
  }
}

TEST_F(winners_file_test, two_games_ending_in_either_order_keep_both_entries) {
  for (const bool first_names_first : {true, false}) {
    SCOPED_TRACE(first_names_first ? "the first names its entry first" : "the second names its entry first");
    ASSERT_TRUE(put_file(path(), fixture("full_330.tbl")));
    winners_file one, two;
    winners_table t1 = one.load(path()), t2 = two.load(path());
    // The fixture holds 32767, 500, 0, -32768, 0...: both scores enter at place 3 (index 2), the
    // later one above the earlier.
    ASSERT_EQ(one.enter(t1, 400), 2);
    ASSERT_EQ(two.enter(t2, 450), 2);
    if (first_names_first) {
      EXPECT_EQ(one.name_entry(t1, QStringLiteral("Первый")), 3);
      EXPECT_EQ(two.name_entry(t2, QStringLiteral("Второй")), 2);
    } else {
      EXPECT_EQ(two.name_entry(t2, QStringLiteral("Второй")), 2);
      EXPECT_EQ(one.name_entry(t1, QStringLiteral("Первый")), 3);
    }
    one.save(t1);
    two.save(t2);
    const QByteArray old = fixture("full_330.tbl"), now = file_bytes(path());
    const winners_list entries = parse_table(now);
    EXPECT_EQ(entries[2].name, fitted_name(QStringLiteral("Второй")));
    EXPECT_EQ(entries[2].points, 450);
    EXPECT_EQ(entries[3].name, fitted_name(QStringLiteral("Первый")));
    EXPECT_EQ(entries[3].points, 400);
    EXPECT_EQ(now.left(2 * record_bytes), old.left(2 * record_bytes)) << "the entries above, byte for byte";
    EXPECT_EQ(now.mid(4 * record_bytes), old.mid(2 * record_bytes, 11 * record_bytes))
        << "the entries below, moved down two places, byte for byte";

    winners_table shown;
    EXPECT_EQ(one.refresh(shown), 3) << "the first game's row is found where it stands now";
    EXPECT_EQ(table_bytes(shown), now);
  }
}

// Game-end helpers run at once, one per argument list; each must end by itself with status 0.
class helpers_at_once {
 public:
  explicit helpers_at_once(const std::vector<QStringList>& arguments) {
    for (const QStringList& a : arguments) {
      auto p = std::make_unique<QProcess>();
      p->setProcessChannelMode(QProcess::ForwardedChannels);
      p->start(game_ends_helper(), a);
      EXPECT_TRUE(p->waitForStarted());
      running_.push_back(std::move(p));
    }
  }
  void expect_all_ended_well(int ms, const char* what = "") {
    for (auto& p : running_) {
      EXPECT_TRUE(p->waitForFinished(ms)) << "a helper still runs";
      EXPECT_EQ(p->exitCode(), 0) << what;
    }
  }

 private:
  std::vector<std::unique_ptr<QProcess>> running_;
};

TEST_F(winners_file_test, games_ending_at_the_same_moment_all_land) {
  // Four games of three game ends each, all at once, on a table of three old entries: the twelve new
  // ones fill places 1 to 12 and the old ones, moved down, fill the rest.
  constexpr int games = 4, ends = 3;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    QFile::remove(path() + QStringLiteral(".go"));
    ASSERT_TRUE(put_file(path(), fixture("three_records.tbl")));
    std::vector<QStringList> arguments;
    for (int n = 0; n < games; ++n)
      arguments.push_back({path(), QStringLiteral("game%1-").arg(n), QString::number(1000 + 10 * n), QString::number(ends)});
    helpers_at_once running(arguments);
    ASSERT_TRUE(put_file(path() + QStringLiteral(".go"), "go"));
    running.expect_all_ended_well(30000);
    const QByteArray now = file_bytes(path());
    const winners_list entries = parse_table(now);
    for (int n = 0; n < games; ++n) {
      for (int i = 0; i < ends; ++i) {
        const int place = (games - 1 - n) * ends + (ends - 1 - i);  // best first
        EXPECT_EQ(entries[place].points, 1000 + 10 * n + i) << place;
        EXPECT_EQ(entries[place].name, fitted_name(QStringLiteral("game%1-%2").arg(n).arg(i))) << place;
      }
    }
    EXPECT_EQ(now.mid(games * ends * record_bytes), fixture("three_records.tbl")) << "the old entries, byte for byte";
  }
}

// Another game holding the table's lock, as in the middle of its save: for `ms` milliseconds, or
// stopped (SIGSTOP) with -1, until the holder is killed.
class lock_holder {
 public:
  lock_holder(const QString& table, int ms) {
    p_.start(game_ends_helper(), {QStringLiteral("--hold"), table, QString::number(ms)});
    EXPECT_TRUE(p_.waitForReadyRead(10000)) << "the holder did not start";
    EXPECT_EQ(p_.readLine().trimmed(), "locked");
    if (ms < 0) {
      const QString stat = QStringLiteral("/proc/%1/stat").arg(p_.processId());
      QElapsedTimer waited;
      waited.start();
      while (!file_bytes(stat).contains(") T ") && waited.elapsed() < 10000) QThread::msleep(2);
    }
  }
  ~lock_holder() { kill(); }
  void kill() {
    if (p_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(p_.processId()), SIGKILL);
    p_.waitForFinished(10000);
  }

 private:
  QProcess p_;
};

// A live holder is waited for as long as a save takes, whatever its lock file's time stamp says, and
// the entry lands under the lock once the holder lets go.
TEST_F(winners_file_test, a_live_holder_is_waited_for_and_the_entry_lands_under_the_lock) {
  ASSERT_TRUE(put_file(path(), fixture("three_records.tbl")));
  winners_file file;
  winners_table table = file.load(path());
  lock_holder other(path(), 2500);
  // A file server's clock behind ours, or a lock held longer than a quick save: neither counts.
  QFile lock(lock_path());
  ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
  ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3), QFileDevice::FileModificationTime));

  QElapsedTimer waited;
  waited.start();
  EXPECT_EQ(file.enter(table, 200), 0);
  EXPECT_GE(waited.elapsed(), 1500) << "written while the other game held the lock";
  EXPECT_FALSE(table.winners_dirty);
  EXPECT_EQ(parse_table(file_bytes(path()))[0].points, 200);
  EXPECT_EQ(file_bytes(path()).mid(record_bytes, 3 * record_bytes), fixture("three_records.tbl"));
}

// A stopped holder will not finish: it is not waited for, nothing is written without the lock, the
// exit says the entry was not saved, and once the holder is gone (killed) the lock is free at once.
TEST_F(winners_file_test, a_stopped_holder_holds_the_entry_back_until_it_is_gone) {
  ASSERT_TRUE(put_file(path(), fixture("three_records.tbl")));
  winners_file file;
  winners_table table = file.load(path());
  lock_holder other(path(), -1);

  QElapsedTimer waited;
  waited.start();
  EXPECT_EQ(file.enter(table, 200), 0) << "shown where it stands in the table as last read";
  EXPECT_LT(waited.elapsed(), 1000) << "a stopped holder was waited for";
  EXPECT_TRUE(table.winners_dirty);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(file.save(table));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("новая запись таблицы победителей не сохранена"), std::string::npos) << said;
  EXPECT_EQ(file_bytes(path()), fixture("three_records.tbl")) << "written without the lock";

  other.kill();
  waited.restart();
  EXPECT_TRUE(file.save(table));
  EXPECT_LT(waited.elapsed(), 1000) << "the lock of a killed game is free at once";
  EXPECT_FALSE(table.winners_dirty);
  EXPECT_EQ(parse_table(file_bytes(path()))[0].points, 200);
}

// Fourteen games end at once while a fifteenth holds the lock for a moment: every entry lands.
TEST_F(winners_file_test, fourteen_games_ending_under_a_live_holder_all_land) {
  constexpr int games = 14;
  ASSERT_TRUE(put_file(path(), fixture("three_records.tbl")));
  lock_holder other(path(), 1500);
  std::vector<QStringList> arguments;
  for (int n = 0; n < games; ++n)
    arguments.push_back({path(), QStringLiteral("g%1-").arg(n), QString::number(1000 + n), QStringLiteral("1")});
  helpers_at_once running(arguments);
  ASSERT_TRUE(put_file(path() + QStringLiteral(".go"), "go"));
  running.expect_all_ended_well(30000);
  const winners_list entries = parse_table(file_bytes(path()));
  for (int n = 0; n < games; ++n) {
    EXPECT_EQ(entries[games - 1 - n].points, 1000 + n);
    EXPECT_EQ(entries[games - 1 - n].name, fitted_name(QStringLiteral("g%1-0").arg(n)));
  }
  EXPECT_EQ(file_bytes(path()).mid(games * record_bytes), fixture("three_records.tbl").left(record_bytes));
}

// The lock file is made, taken, removed and made again by games that come and go as fast as they
// can: however their steps interleave, never two hold the table at once.
TEST_F(winners_file_test, no_two_games_hold_the_lock_at_once_while_its_file_comes_and_goes) {
  constexpr int games = 8;
  helpers_at_once running(std::vector<QStringList>(games, {QStringLiteral("--exclusive"), path(), QStringLiteral("3000")}));
  running.expect_all_ended_well(60000, "4: two holders at once; 1: the lock could not be had");
}

// A lock file that its holder removes just as this game finds it there (with_shim.sh preloads the
// library that removes it): the game locks a lock file made anew, the one the next game waits for,
// not something of its own that lets two games write the table at once.
TEST(vanishing_lock_file, a_game_locks_what_the_next_game_waits_for) {
  const auto vanished = reinterpret_cast<int (*)()>(::dlsym(RTLD_DEFAULT, "zanbo_lock_files_vanished"));
  if (vanished == nullptr) GTEST_SKIP() << "run through with_shim.sh";
  QTemporaryDir dir;
  const QString table = dir.filePath(QStringLiteral("winzanbo.tbl")), lock = table + QStringLiteral(".lock");
  ASSERT_TRUE(put_file(lock, ""));

  {
    const table_lock first = table_lock::take(table);
    ASSERT_EQ(vanished(), 1) << "the lock file was not removed between the two looks";
    ASSERT_TRUE(first.held());
    EXPECT_TRUE(QFileInfo::exists(lock)) << "held without a lock file under the name";
    QElapsedTimer waited;
    waited.start();
    const table_lock second = table_lock::take(table, 300);
    EXPECT_FALSE(second.held()) << "two games hold the table at once";
    EXPECT_GE(waited.elapsed(), 300) << "the second game did not wait for the first";
  }
  EXPECT_FALSE(QFileInfo::exists(lock)) << "the lock file made anew is removed on letting go";
  EXPECT_TRUE(table_lock::take(table, 0).held()) << "free again once the first lets go";
}

TEST_F(winners_file_test, where_no_lock_file_can_be_made_the_table_fails_as_it_always_did) {
  // No folder: neither the lock nor the table can be made; the step fails at once and silently.
  const QString missing = dir_.filePath(QStringLiteral("missing/winzanbo.tbl"));
  winners_file file;
  winners_table table = file.load(missing);
  ASSERT_TRUE(table.winners_dirty);
  QElapsedTimer waited;
  waited.start();
  EXPECT_EQ(file.enter(table, 1), 0);
  EXPECT_LT(waited.elapsed(), 100);
  EXPECT_TRUE(table.winners_dirty);
  EXPECT_EQ(table.winners[1].name, QString(name_length, QChar(u' '))) << "the cleared table, as loaded";
  file.save(table);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("missing"))));
}

}  // namespace
}  // namespace zanbo
