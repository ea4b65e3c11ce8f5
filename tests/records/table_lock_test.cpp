// The table's lock among players who share a folder: whatever umask made the lock file and whoever
// holds the lock (a game of another player's, an earlier version of the game that locks one object
// only, anyone who can read the folder), every other game finds it held, and a try that finds it held
// leaves no lock file of its own behind.
// The suites other_players.* and two_players.* switch users (setpriv): they run only through the
// tests that set ZANBO_OTHER_PLAYERS, as root.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "fixture.h"
#include "records/table_format.h"
#include "records/table_lock.h"
#include "tests/support/lock_holder_process.h"

namespace zanbo {
namespace {

using test::file_bytes;
using test::fixture;
using test::put_file;
using holder = test::lock_holder_process;
using test::flock_on;

constexpr uid_t other_player = 65534, third_player = 65533;


mode_t mode_of(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A folder that every player may write, sticky as shared folders are.
class shared_folder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 01777), 0);
  }
  QString path() const { return dir_.filePath(QStringLiteral("winzanbo.tbl")); }
  QString lock_path() const { return path() + QStringLiteral(".lock"); }
  QTemporaryDir dir_;
};

// `command` run by player `uid` under `umask`; uid 0 for this test's own user.
QStringList as_player(uid_t uid, const char* umask, const QStringList& command) {
  QStringList line{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("umask %1; exec \"$@\"").arg(QLatin1String(umask)),
                   QStringLiteral("sh")};
  line += command;
  if (uid == 0) return line;
  const QString id = QString::number(uid);
  return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                     QStringLiteral("--clear-groups")} +
         line;
}

// Runs `line` to its end; its exit status, and its output in `out`.
int run(const QStringList& line, QByteArray* out = nullptr) {
  QProcess p;
  p.start(line.first(), line.mid(1));
  if (!p.waitForFinished(20000)) {
    ADD_FAILURE() << "still runs: " << line.join(u' ').toStdString();
    p.kill();
    p.waitForFinished();
    return -1;
  }
  if (out != nullptr) *out = p.readAllStandardOutput().trimmed();
  const QByteArray err = p.readAllStandardError();
  if (!err.isEmpty()) std::fprintf(stderr, "%s", err.constData());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// One try of a game of player `uid` at the lock beside `table`, never waiting: what it said.
QByteArray try_lock(const QString& helper, uid_t uid, const QString& table) {
  QByteArray said;
  EXPECT_EQ(run(as_player(uid, "022", {helper, QStringLiteral("--try"), table}), &said), 0);
  return said;
}

using table_lock_test = shared_folder;

TEST(table_lock, games_that_reach_one_table_through_links_meet_beside_it) {
  for (const bool table_made : {false, true}) {
    SCOPED_TRACE(table_made ? "the table is there" : "the table is not made yet");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* sub : {"a", "b", "store"}) ASSERT_TRUE(QDir(dir.path()).mkdir(QLatin1String(sub)));
    if (table_made) put_file(dir.filePath(QStringLiteral("store/winzanbo.tbl")), QByteArray(330, '\0'));
    for (const char* sub : {"a", "b"}) {
      const QByteArray link = QFile::encodeName(dir.filePath(QLatin1String(sub) + QStringLiteral("/winzanbo.tbl")));
      ASSERT_EQ(::symlink("../store/winzanbo.tbl", link.constData()), 0);
    }
    const table_lock first = table_lock::take(dir.filePath(QStringLiteral("a/winzanbo.tbl")), 0);
    ASSERT_TRUE(first.held());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("store/winzanbo.tbl.lock"))));
    const table_lock second = table_lock::take(dir.filePath(QStringLiteral("b/winzanbo.tbl")), 0);
    EXPECT_FALSE(second.held()) << "two games would write the one table at once";
    EXPECT_EQ(second.refused(), table_lock::refusal::busy);
  }
}

TEST_F(table_lock_test, a_lock_file_made_under_any_umask_is_readable_by_every_player) {
  for (const mode_t umask : {mode_t{022}, mode_t{077}, mode_t{0277}}) {
    SCOPED_TRACE(::testing::Message() << "umask " << std::oct << umask);
    const mode_t before = ::umask(umask);
    const table_lock lock = table_lock::take(path(), 0);
    ::umask(before);
    ASSERT_TRUE(lock.held());
    EXPECT_EQ(mode_of(lock_path()) & 0444, 0444u) << "another player could not open it to lock it";
  }
  EXPECT_FALSE(QFileInfo::exists(lock_path())) << "the game that made it removes it";
}

// ---- other players (setpriv) ----

class other_players : public shared_folder {
 protected:
  void SetUp() override {
    if (qEnvironmentVariable("ZANBO_OTHER_PLAYERS").isEmpty()) GTEST_SKIP() << "run through records_other_players";
    if (::geteuid() != 0) GTEST_SKIP() << "only root can play as other users here";
    shared_folder::SetUp();
    // A copy every player may run, wherever the build stands (a checkout under /root is no one's).
    ASSERT_TRUE(programs_.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(programs_.path()).constData(), 0755), 0);
    helper_ = programs_.filePath(QStringLiteral("game_ends_helper"));
    ASSERT_TRUE(QFile::copy(test::game_ends_helper(), helper_));
    ASSERT_EQ(::chmod(QFile::encodeName(helper_).constData(), 0755), 0);
  }
  QTemporaryDir programs_;
  QString helper_;
};

// The lock file a game made under umask 077 is one that a game of another player's opens and finds
// held, as an earlier version of the game (which locks the file alone) does too.
TEST_F(other_players, a_lock_file_made_under_umask_077_is_held_for_every_player) {
  const mode_t before = ::umask(077);
  {
    const table_lock lock = table_lock::take(path(), 0);
    ::umask(before);
    ASSERT_TRUE(lock.held());
    EXPECT_EQ(try_lock(helper_, other_player, path()), "busy");
    EXPECT_EQ(run(as_player(other_player, "022", {QStringLiteral("flock"), QStringLiteral("-n"), QStringLiteral("-E"),
                                                   QStringLiteral("5"), lock_path(), QStringLiteral("true")})),
              5)
        << "1: the lock file could not be opened; 0: it was not held";
  }
  ::umask(before);
  EXPECT_EQ(try_lock(helper_, other_player, path()), "held");
}

struct holding_case {
  const char* what;
  uid_t holder_uid;
  const char* holder_umask;
  bool on_folder;   // the holder locks the folder (else the lock file)
  bool older_game;  // flock(1) on one object, as an earlier version of the game did (else this game)
  uid_t taker_uid;
};

TEST_F(other_players, whoever_holds_the_lock_every_other_game_finds_it_held) {
  const holding_case cases[] = {
      {"a game of another player under umask 077", other_player, "077", false, false, 0},
      {"a game of this player's under umask 077, against another player", 0, "077", false, false, other_player},
      {"anyone who can read the folder, on the lock file", other_player, "022", false, true, 0},
      {"an older game that found no lock file it could use, on the folder", other_player, "022", true, true, 0},
      {"an older game of a third player under umask 077: its lock file is 0600", third_player, "077", false, true,
       other_player},
  };
  for (const holding_case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(lock_path());
    const QString object = c.on_folder ? dir_.path() : lock_path();
    const QStringList command = c.older_game ? flock_on(object)
                                             : QStringList{helper_, QStringLiteral("--hold"), path(), QStringLiteral("60000")};
    holder held(as_player(c.holder_uid, c.holder_umask, command));
    if (c.older_game && !c.on_folder && c.holder_umask[1] == '7') {
      ASSERT_EQ(mode_of(lock_path()), 0600u) << "the older game's lock file";
    }
    EXPECT_EQ(try_lock(helper_, c.taker_uid, path()), "busy");
    if (c.on_folder) {
      EXPECT_FALSE(QFileInfo::exists(lock_path())) << "the lock file made by the try is left behind";
    }
    held.end();
    EXPECT_EQ(try_lock(helper_, c.taker_uid, path()), "held") << "once the holder has gone";
  }
}

// Fourteen games of two players, each under umask 022 or 077, end at the same moment in a shared
// folder with no lock file yet, round after round: every entry lands, each exactly once.
TEST_F(other_players, fourteen_games_of_two_players_with_two_umasks_all_land_once) {
  if (qEnvironmentVariable("ZANBO_ROUNDS").isEmpty()) GTEST_SKIP() << "run through records_two_players_rounds";
  constexpr int games = 14;
  const int rounds = qEnvironmentVariableIntValue("ZANBO_ROUNDS");
  const uid_t players[] = {0, other_player};
  const char* umasks[] = {"022", "077"};
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    QFile::remove(path() + QStringLiteral(".go"));
    QFile::remove(lock_path());
    ASSERT_TRUE(put_file(path(), fixture("three_records.tbl")));
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0666), 0);
    std::vector<std::unique_ptr<QProcess>> running;
    for (int n = 0; n < games; ++n) {
      const QStringList line = as_player(players[n % 2], umasks[(n / 2) % 2],
                                         {helper_, path(), QStringLiteral("g%1-").arg(n), QString::number(1000 + n),
                                          QStringLiteral("1")});
      auto p = std::make_unique<QProcess>();
      p->setProcessChannelMode(QProcess::ForwardedChannels);
      p->start(line.first(), line.mid(1));
      ASSERT_TRUE(p->waitForStarted());
      running.push_back(std::move(p));
    }
    ASSERT_TRUE(put_file(path() + QStringLiteral(".go"), "go"));
    for (auto& p : running) {
      EXPECT_TRUE(p->waitForFinished(60000));
      EXPECT_EQ(p->exitCode(), 0) << "a game said its entry was not saved";
    }
    const QByteArray now = file_bytes(path());
    const winners_list entries = parse_table(now);
    for (int n = 0; n < games; ++n) {
      EXPECT_EQ(entries[games - 1 - n].points, 1000 + n) << "place " << games - n;
      EXPECT_EQ(entries[games - 1 - n].name, fitted_name(QStringLiteral("g%1-0").arg(n))) << "place " << games - n;
    }
    EXPECT_EQ(now.mid(games * record_bytes), fixture("three_records.tbl").left(record_bytes));
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace zanbo
