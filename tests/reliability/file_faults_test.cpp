// The real main window against the faults of the world around its files: a lock beside the table that
// is no lock (a directory, a dangling link, a FIFO, garbage) or held by a stopped game; a table
// or settings that are FIFOs; a folder that takes no new file (run as an unprivileged user); and a full
// disk (a real tmpfs, filled, in a mount namespace of its own). Each game end with a name typed must
// put the record in the file, or keep the old file byte for byte and write it at the next chance, and
// no step may hold the window.
// The suites unprivileged.* and full_disk.* run only through as_nobody.sh and full_tmpfs.sh.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <cstdio>
#include <functional>
#include <vector>

#include "../window/form_fixture.h"
#include "window/app/launch_options.h"
#include "records/settings_format.h"
#include "records/table_format.h"
#include "records/winners_store.h"
#include "tests/support/lock_holder_process.h"

namespace zanbo::testing {
namespace {

// A step may take this long at most; the window must never be held for longer. A sanitizer build
// unwinds the stack at every allocation and so builds a dialog several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 step_limit_ms = 2000;
#else
constexpr qint64 step_limit_ms = 500;
#endif

winners_table old_table() {
  winners_table t;
  for (int k = 0; k < table_places; ++k) {
    assign_name(t.winners[k], QStringLiteral("Старый %1").arg(k));
    t.winners[k].points = static_cast<int16>(900 - 50 * k);
  }
  return t;
}
QByteArray old_settings() { return settings_bytes(false, false, 1500, 1200); }

QByteArray bytes_of(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

bool is_fifo(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

void make_fifo(const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }

// How long each step of a game end with a name typed took, and of the exit after it.
struct step_times {
  qint64 game_end = -1, name = -1, exit = -1;
};

// Ends the game with `score` and types `name`, timing the step before the name dialog and the one
// after it (each also holds the dialog's opening, a few ms).
step_times end_game_with_name(zanbo_form& f, game_state& st, int16 score, const QString& name) {
  step_times t;
  QElapsedTimer clock;
  st.score = score;
  modal_script answers({
      [&](QWidget* names) {
        t.game_end = clock.elapsed();
        names->findChild<QLineEdit*>()->setText(name);
        clock.restart();
        names->findChild<QPushButton*>()->click();
      },
      [&](QWidget* table) {
        t.name = clock.elapsed();
        table->close();
      },
  });
  clock.start();
  f.game_menu_Click(game_item::finish);
  return t;
}

qint64 timed_exit(zanbo_form& f) {
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(f.close());
  return clock.elapsed();
}

void expect_quick(const step_times& t) {
  EXPECT_GE(t.game_end, 0) << "no name dialog";
  EXPECT_LT(t.game_end, step_limit_ms) << "the game end held the window";
  EXPECT_GE(t.name, 0) << "no table dialog";
  EXPECT_LT(t.name, step_limit_ms) << "the name's step held the window";
  EXPECT_LT(t.exit, step_limit_ms) << "the exit held the window";
}

// Place 1 holds `name` with `points`, the old entries below it byte for byte.
void expect_entry_first(const QString& tbl, const QString& name, int16 points) {
  const QByteArray now = bytes_of(tbl);
  ASSERT_GE(now.size(), table_bytes_size);
  const winners_list w = parse_table(now);
  EXPECT_EQ(w[0].name, fitted_name(name));
  EXPECT_EQ(w[0].points, points);
  EXPECT_EQ(now.mid(record_bytes, 14 * record_bytes), table_bytes(old_table()).left(14 * record_bytes));
}

// ---- the lock beside the table ----

class stopped_lock_holder {
 public:
  explicit stopped_lock_holder(const QString& table) {
    holder_.setProgram(QStringLiteral(ZANBO_LOCK_HOLDER));
    holder_.setArguments({table});
    holder_.start();
    EXPECT_TRUE(holder_.waitForReadyRead(10000)) << "the lock holder did not start";
    EXPECT_EQ(holder_.readLine().trimmed(), "locked");
    // Stopped by itself right after: wait until the system says so.
    const QString stat = QStringLiteral("/proc/%1/stat").arg(holder_.processId());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bytes_of(stat).contains(") T "); }, 10000));
  }
  ~stopped_lock_holder() {
    ::kill(static_cast<pid_t>(holder_.processId()), SIGKILL);
    holder_.waitForFinished(10000);
  }

 private:
  QProcess holder_;
};

struct lock_case {
  const char* name;
  std::function<void(const QString& lock)> make;
  std::function<bool(const QString& lock)> still_there;  // the lock is left as it was
  bool held = false;  // a real lock that its holder keeps: nothing may be written without it
  friend void PrintTo(const lock_case& c, std::ostream* os) { *os << c.name; }
};

std::unique_ptr<stopped_lock_holder> holder;

const std::vector<lock_case> lock_cases = {
    {"directory", [](const QString& l) { ASSERT_TRUE(QDir().mkdir(l)); },
     [](const QString& l) { return QFileInfo(l).isDir(); }},
    {"dangling_link", [](const QString& l) { ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), l)); },
     [](const QString& l) { return QFileInfo(l).isSymLink(); }},
    {"fifo", [](const QString& l) { make_fifo(l); }, is_fifo},
    {"held_by_a_stopped_game", [](const QString& l) { holder = std::make_unique<stopped_lock_holder>(l.chopped(5)); },
     [](const QString& l) { return QFileInfo(l).isFile(); }, true},
    {"garbage", [](const QString& l) { put(l, QByteArray("\x01\xff garbage\nof no lock\n", 22)); },
     [](const QString& l) { return QFileInfo(l).isFile(); }},
};

class odd_lock : public form_fixture, public ::testing::WithParamInterface<lock_case> {
 protected:
  void TearDown() override {
    holder.reset();
    form_fixture::TearDown();
  }
};

TEST_P(odd_lock, costs_no_record_and_holds_no_step) {
  const lock_case& c = GetParam();
  const QString tbl = path("winzanbo.tbl"), lock = tbl + QStringLiteral(".lock");
  put(tbl, table_bytes(old_table()));
  c.make(lock);
  if (HasFatalFailure()) return;

  zanbo_form& f = open_form();
  step_times t = end_game_with_name(f, st(), 1000, QStringLiteral("Победа"));
  if (c.held) {
    // A stopped game will not finish its save: the entry waits, and the exit says it was not saved.
    EXPECT_EQ(bytes_of(tbl), table_bytes(old_table())) << "written without the lock";
    ::testing::internal::CaptureStderr();
    t.exit = timed_exit(f);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("не сохранена"), std::string::npos);
    EXPECT_EQ(bytes_of(tbl), table_bytes(old_table())) << "written without the lock";
  } else {
    expect_entry_first(tbl, QStringLiteral("Победа"), 1000);
    t.exit = timed_exit(f);
    expect_entry_first(tbl, QStringLiteral("Победа"), 1000);
  }
  expect_quick(t);
  EXPECT_TRUE(c.still_there(lock)) << "somebody else's lock is left alone";
  std::printf("lock %s: game end %lld ms, name %lld ms, exit %lld ms\n", c.name, static_cast<long long>(t.game_end),
              static_cast<long long>(t.name), static_cast<long long>(t.exit));
}

INSTANTIATE_TEST_SUITE_P(states, odd_lock, ::testing::ValuesIn(lock_cases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- another player holding the table's lock (flock(1), as anyone who can read the folder may) ----

using live_holder = form_fixture;

// The window never waits for the lock: the name dialog and the table come at once; the table says,
// to a screen reader too, that the entry is not saved yet; once the holder lets go the entry lands
// while the game runs, and the open table shows it saved.
TEST_F(live_holder, the_game_goes_on_and_the_entry_lands_once_the_lock_is_free) {
  const QString tbl = path("winzanbo.tbl");
  put(tbl, table_bytes(old_table()));
  test::lock_holder_process other(test::flock_on(tbl + QStringLiteral(".lock")));
  zanbo_form& f = open_form();
  step_times t;
  QString notice, description, description_after;
  QElapsedTimer clock;
  st().score = 1000;
  modal_script answers({
      [&](QWidget* names) {
        t.game_end = clock.elapsed();
        names->findChild<QLineEdit*>()->setText(QStringLiteral("Ждал"));
        clock.restart();
        names->findChild<QPushButton*>()->click();
      },
      [&](QWidget* table) {
        t.name = clock.elapsed();
        auto* line = table->findChild<QLabel*>(QStringLiteral("waiting_label"));
        ASSERT_NE(line, nullptr);
        notice = line->isVisible() ? line->text() : QString();
        description = table->accessibleDescription();
        EXPECT_EQ(bytes_of(tbl), table_bytes(old_table())) << "written without the lock";
        other.end();
        EXPECT_TRUE(QTest::qWaitFor([&] { return line->isHidden(); }, 5000)) << "the table still says it waits";
        description_after = table->accessibleDescription();
        EXPECT_EQ(f.state().record(), 900) << "the record rose before the game end's dialogs closed";
        table->close();
      },
  });
  clock.start();
  f.game_menu_Click(game_item::finish);
  EXPECT_EQ(notice, QStringLiteral("Запись ещё не сохранена: таблицу держит другая игра. "
                                   "Она будет сохранена, как только таблица освободится."));
  // The place itself is read in its row; the description says only what waits.
  EXPECT_EQ(description, notice);
  EXPECT_EQ(description_after, QString());
  expect_entry_first(tbl, QStringLiteral("Ждал"), 1000);
  EXPECT_EQ(f.state().record(), 1000) << "the record follows the entry that landed";
  ::testing::internal::CaptureStderr();
  t.exit = timed_exit(f);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  expect_quick(t);
  expect_entry_first(tbl, QStringLiteral("Ждал"), 1000);
}

// A holder that keeps the lock past the exit: the exit waits for it a little only, leaves the file as
// it was, and says on stderr which entry was not saved.
TEST_F(live_holder, still_holding_at_the_exit_holds_it_back_a_second_at_most) {
  const QString tbl = path("winzanbo.tbl"), lock = tbl + QStringLiteral(".lock");
  put(tbl, table_bytes(old_table()));
  test::lock_holder_process other(test::flock_on(lock));
  zanbo_form& f = open_form();
  expect_quick(end_game_with_name(f, st(), 1000, QStringLiteral("Ушёл")));
  ::testing::internal::CaptureStderr();
  const qint64 exit = timed_exit(f);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_LT(exit, winners_store::exit_wait_ms + step_limit_ms);
  EXPECT_NE(said.find("новая запись таблицы победителей не сохранена"), std::string::npos) << said;
  EXPECT_NE(said.find("таблицу держит другая игра (имя «Ушёл», результат 1000)"), std::string::npos) << said;
  EXPECT_EQ(bytes_of(tbl), table_bytes(old_table()));
  EXPECT_TRUE(QFileInfo(lock).isFile()) << "the holder's lock file is left alone";
}

// A holder of the folder (as an earlier game that could not use the lock file): each try makes a lock
// file it cannot have whole and removes it again; the entry lands once the folder is free.
TEST_F(live_holder, on_the_folder_leaves_no_lock_file_behind) {
  const QString tbl = path("winzanbo.tbl"), lock = tbl + QStringLiteral(".lock");
  put(tbl, table_bytes(old_table()));
  test::lock_holder_process other(test::flock_on(dir_.path()));
  zanbo_form& f = open_form();
  expect_quick(end_game_with_name(f, st(), 1000, QStringLiteral("Папка")));
  EXPECT_FALSE(QFileInfo::exists(lock)) << "a lock file made and not had is left behind";
  EXPECT_EQ(bytes_of(tbl), table_bytes(old_table())) << "written without the lock";
  other.end();
  EXPECT_TRUE(QTest::qWaitFor([&] { return parse_table(bytes_of(tbl))[0].points == 1000; }, 5000));
  expect_entry_first(tbl, QStringLiteral("Папка"), 1000);
  EXPECT_FALSE(QFileInfo::exists(lock));
}

// ---- FIFOs for the files ----

using fifo_files = form_fixture;

TEST_F(fifo_files, a_table_that_is_a_fifo_at_start_is_a_table_that_cannot_be_read) {
  const QString tbl = path("winzanbo.tbl");
  make_fifo(tbl);
  zanbo_form& f = open_form();
  EXPECT_TRUE(f.winners().winners_dirty) << "fifteen blank entries, to be saved";
  EXPECT_EQ(f.winners().winners[0].name, QString(name_length, QChar(u' ')));
  EXPECT_LT(timed_exit(f), step_limit_ms);
  EXPECT_TRUE(is_fifo(tbl)) << "a FIFO is nobody's table to replace";
  EXPECT_TRUE(bytes_of(path("winzanbo.ini")).startsWith("[Main]"));
}

TEST_F(fifo_files, settings_that_are_a_fifo_at_start_give_the_defaults) {
  const QString ini = path("winzanbo.ini");
  make_fifo(ini);
  zanbo_form& f = open_form();
  EXPECT_NE(f.state().sound_on(), 0);
  EXPECT_TRUE(f.param_action(param_item::show_next)->isChecked());
  EXPECT_LT(timed_exit(f), step_limit_ms);
  EXPECT_TRUE(is_fifo(ini));
}

TEST_F(fifo_files, a_table_swapped_for_a_fifo_mid_game_holds_nothing_and_its_entry_waits) {
  const QString tbl = path("winzanbo.tbl");
  put(tbl, table_bytes(old_table()));
  zanbo_form& f = open_form();
  ASSERT_TRUE(QFile::rename(tbl, path("kept.tbl")));
  make_fifo(tbl);
  step_times t = end_game_with_name(f, st(), 1000, QStringLiteral("Ждёт"));
  EXPECT_TRUE(is_fifo(tbl));
  EXPECT_TRUE(f.winners().winners_dirty) << "the entry waits for a table it can write";
  EXPECT_EQ(f.winners().winners[0].name, fitted_name(QStringLiteral("Ждёт"))) << "shown where it stands";

  // The table comes back before the exit: the exit writes the entry into it.
  ASSERT_TRUE(QFile::remove(tbl));
  ASSERT_TRUE(QFile::rename(path("kept.tbl"), tbl));
  t.exit = timed_exit(f);
  expect_quick(t);
  expect_entry_first(tbl, QStringLiteral("Ждёт"), 1000);
}

// A sparse settings file of 2 GB: its first rows are read, the rest is not, so it costs no time.
TEST_F(fifo_files, a_huge_sparse_settings_file_is_read_only_where_the_rows_are) {
  const QString ini = path("winzanbo.ini");
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(old_settings()), old_settings().size());
    ASSERT_TRUE(f.resize(2LL * 1024 * 1024 * 1024));
  }
  QElapsedTimer clock;
  clock.start();
  zanbo_form& f = open_form();
  const qint64 opened = clock.elapsed();
  EXPECT_EQ(f.state().sound_on(), 0) << "the rows at its start are read";
  EXPECT_FALSE(f.param_action(param_item::show_next)->isChecked());
  EXPECT_LT(opened, 1000) << "the window waited for the whole file";
  std::printf("a 2 GB sparse winzanbo.ini: the window opened in %lld ms\n", static_cast<long long>(opened));
}

// The data folder's first copy of a 1 GB sparse table takes only what the game reads of it.
TEST_F(fifo_files, the_data_folder_copies_only_the_start_of_a_huge_table) {
  const QString home = path("home"), folder = path("data");
  ASSERT_TRUE(QDir().mkpath(home));
  {
    QFile f(home + QStringLiteral("/winzanbo.tbl"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(table_bytes(old_table())), table_bytes_size);
    ASSERT_TRUE(f.resize(1LL << 30));
  }
  ASSERT_TRUE(enter_data_folder(folder, home));
  EXPECT_EQ(bytes_of(folder + QStringLiteral("/winzanbo.tbl")), table_bytes(old_table()));
  EXPECT_EQ(QFileInfo(home + QStringLiteral("/winzanbo.tbl")).size(), 1LL << 30) << "the original is left as it was";
}

// ---- a folder that takes no new file, as a player who owns the files but not the folder ----

class unprivileged : public form_fixture {
 protected:
  void TearDown() override {
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    form_fixture::TearDown();
  }
};

TEST_F(unprivileged, a_folder_that_takes_no_temporary_file_gets_its_files_written_in_place) {
  ASSERT_NE(::geteuid(), 0u) << "run through as_nobody.sh: root writes into any folder";
  const QString tbl = path("winzanbo.tbl"), ini = path("winzanbo.ini");
  put(tbl, table_bytes(old_table()));
  put(ini, old_settings());
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0555), 0);
  ASSERT_NE(::access(QFile::encodeName(dir_.path()).constData(), W_OK), 0);

  zanbo_form& f = open_form();
  step_times t = end_game_with_name(f, st(), 1000, QStringLiteral("Сам"));
  EXPECT_FALSE(f.winners().winners_dirty);
  expect_entry_first(tbl, QStringLiteral("Сам"), 1000);
  f.param_action(param_item::sound)->trigger();  // sound on: the settings change
  t.exit = timed_exit(f);
  expect_quick(t);
  EXPECT_EQ(parse_settings(bytes_of(ini)).sound_on, true) << "the settings written at the exit";
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

struct file_marks {
  QByteArray bytes;
  struct stat st {};
};

file_marks marks_of(const QString& path) {
  file_marks m{bytes_of(path), {}};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &m.st), 0) << path.toStdString();
  return m;
}

void expect_kept(const QString& path, const file_marks& before) {
  const file_marks after = marks_of(path);
  EXPECT_EQ(after.bytes, before.bytes) << path.toStdString();
  EXPECT_EQ(after.st.st_mode, before.st.st_mode) << path.toStdString();
  EXPECT_EQ(after.st.st_uid, before.st.st_uid) << path.toStdString();
  EXPECT_EQ(after.st.st_gid, before.st.st_gid) << path.toStdString();
}

// The player made both files read-only to keep them: a record and the exit leave them as they are,
// and the table is still read and shown.
TEST_F(unprivileged, read_only_files_keep_their_bytes_mode_and_owner) {
  ASSERT_NE(::geteuid(), 0u) << "run through as_nobody.sh";
  const QString tbl = path("winzanbo.tbl"), ini = path("winzanbo.ini");
  put(tbl, table_bytes(old_table()));
  put(ini, "[Main]\r\nSound = No\r\n");
  for (const QString& p : {tbl, ini}) ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0444), 0);
  const file_marks table_before = marks_of(tbl), settings_before = marks_of(ini);

  zanbo_form& f = open_form();
  EXPECT_EQ(f.winners().winners[0].points, 900) << "a read-only table is still read";
  EXPECT_EQ(f.state().sound_on(), 0);
  ::testing::internal::CaptureStderr();
  step_times t = end_game_with_name(f, st(), 1000, QStringLiteral("Только"));
  EXPECT_EQ(f.winners().winners[0].name, fitted_name(QStringLiteral("Только"))) << "shown as it waits";
  f.param_action(param_item::sound)->trigger();
  t.exit = timed_exit(f);
  const std::string said = ::testing::internal::GetCapturedStderr();
  expect_quick(t);
  expect_kept(tbl, table_before);
  expect_kept(ini, settings_before);
  EXPECT_NE(said.find("только для чтения"), std::string::npos) << said;
  EXPECT_NE(said.find("новая запись таблицы победителей не сохранена"), std::string::npos) << said;
}

// ---- links another user planted in a shared sticky folder (planted_links.sh) ----

class shared_folder : public form_fixture {
 protected:
  void SetUp() override {
    folder_ = qEnvironmentVariable("ZANBO_SHARED_FOLDER");
    if (folder_.isEmpty()) GTEST_SKIP() << "run through planted_links.sh";
    old_dir_ = QDir::currentPath();
    QDir::setCurrent(folder_);
  }
  QString folder_;
};

TEST_F(shared_folder, links_of_another_user_are_neither_read_nor_written_through) {
  const QString tbl = folder_ + QStringLiteral("/winzanbo.tbl"), ini = folder_ + QStringLiteral("/winzanbo.ini");
  ASSERT_TRUE(QFileInfo(tbl).isSymLink() && QFileInfo(ini).isSymLink()) << "no planted links";
  const QString table_target = QFileInfo(tbl).symLinkTarget(), settings_target = QFileInfo(ini).symLinkTarget();
  const file_marks table_before = marks_of(table_target), settings_before = marks_of(settings_target);
  ASSERT_EQ(table_before.st.st_uid, ::geteuid()) << "the targets are the player's own files";

  zanbo_form& f = open_form();
  EXPECT_EQ(f.winners().winners[0].name, QString(name_length, QChar(u' '))) << "the player's notes read as a table";
  ::testing::internal::CaptureStderr();
  step_times t = end_game_with_name(f, st(), 1000, QStringLiteral("Чужое"));
  t.exit = timed_exit(f);
  const std::string said = ::testing::internal::GetCapturedStderr();
  expect_quick(t);
  expect_kept(table_target, table_before);
  expect_kept(settings_target, settings_before);
  EXPECT_TRUE(QFileInfo(tbl).isSymLink() && QFileInfo(ini).isSymLink()) << "the links were replaced";
  EXPECT_NE(said.find("другой пользователь"), std::string::npos) << said;
}

// The player's own link winzanbo.ini → shared/hop, and in the shared sticky folder another user's
// hop → ~/precious.txt: the second hop is one the kernel's rule would not follow, so the start-up
// and the exit neither read nor write through it.
TEST_F(shared_folder, a_chain_through_another_users_hop_keeps_the_file_it_leads_to) {
  const QString folder = qEnvironmentVariable("ZANBO_CHAIN_FOLDER");
  ASSERT_FALSE(folder.isEmpty());
  QDir::setCurrent(folder);
  const QString ini = folder + QStringLiteral("/winzanbo.ini");
  ASSERT_TRUE(QFileInfo(ini).isSymLink()) << "no link of the player's";
  const QString hop = QFileInfo(ini).symLinkTarget(), precious = QFileInfo(hop).symLinkTarget();
  const file_marks before = marks_of(precious);
  ASSERT_EQ(before.st.st_uid, ::geteuid()) << "precious.txt is the player's own";

  zanbo_form& f = open_form();
  EXPECT_NE(f.state().sound_on(), 0) << "the defaults, not the player's notes";
  ::testing::internal::CaptureStderr();
  EXPECT_LT(timed_exit(f), step_limit_ms);
  const std::string said = ::testing::internal::GetCapturedStderr();
  expect_kept(precious, before);
  EXPECT_TRUE(QFileInfo(ini).isSymLink() && QFileInfo(hop).isSymLink()) << "a link was replaced";
  EXPECT_NE(said.find("winzanbo.ini не сохранён: ссылку в общей папке оставил другой пользователь"), std::string::npos)
      << said;
}

// A table of another user's that anyone may write cannot be renamed over in a sticky folder: it is
// written in place, and stays that user's.
TEST_F(shared_folder, another_users_writable_table_is_written_in_place) {
  const QString folder = qEnvironmentVariable("ZANBO_SHARED_TABLE_FOLDER");
  ASSERT_FALSE(folder.isEmpty());
  QDir::setCurrent(folder);
  const QString tbl = folder + QStringLiteral("/winzanbo.tbl");
  put(tbl, table_bytes(old_table()));
  const file_marks before = marks_of(tbl);
  ASSERT_NE(before.st.st_uid, ::geteuid()) << "the table is the player's own";
  zanbo_form& f = open_form();
  step_times t = end_game_with_name(f, st(), 1000, QStringLiteral("Общий"));
  t.exit = timed_exit(f);
  expect_quick(t);
  expect_entry_first(tbl, QStringLiteral("Общий"), 1000);
  const file_marks after = marks_of(tbl);
  EXPECT_EQ(after.st.st_ino, before.st.st_ino);
  EXPECT_EQ(after.st.st_uid, before.st.st_uid);
  EXPECT_EQ(after.st.st_mode, before.st.st_mode);
}

// ---- read errors at start-up (read_errors.sh preloads a library that fails reads with EIO) ----

class read_errors : public form_fixture {
 protected:
  void SetUp() override {
    if (qEnvironmentVariable("ZANBO_READ_ERRORS").isEmpty()) GTEST_SKIP() << "run through read_errors.sh";
    form_fixture::SetUp();
  }
  void TearDown() override {
    fail_reads_from(-1, -1);
    form_fixture::TearDown();
  }
  // Reads of the table from byte `table_from` on, and of the settings from `settings_from` on, fail
  // with EIO (-1: none fail).
  static void fail_reads_from(int table_from, int settings_from) {
    for (const auto& [name, from] : {std::pair{"ZANBO_EIO_TABLE_FROM", table_from}, {"ZANBO_EIO_SETTINGS_FROM", settings_from}}) {
      if (from < 0) qunsetenv(name);
      else qputenv(name, QByteArray::number(from));
    }
  }
};

// Every read fails, from start-up to the exit: neither file is written over.
TEST_F(read_errors, files_that_cannot_be_read_keep_their_bytes) {
  const QString tbl = path("winzanbo.tbl"), ini = path("winzanbo.ini");
  put(tbl, table_bytes(old_table()));
  put(ini, old_settings());
  fail_reads_from(0, 0);
  zanbo_form& f = open_form();
  EXPECT_TRUE(f.winners().winners_dirty) << "the shim failed no read";
  EXPECT_NE(f.state().sound_on(), 0) << "the defaults";
  f.param_action(param_item::show_next)->trigger();
  timed_exit(f);
  fail_reads_from(-1, -1);  // the test's own reads
  EXPECT_EQ(bytes_of(tbl), table_bytes(old_table()));
  EXPECT_EQ(bytes_of(ini), old_settings());
}

// Reads fail from the sixth record on: five entries are shown; a record waits while the table cannot
// be read whole, and is said not saved at the exit; once reads work again, it lands over the whole
// table, the old entries moved down.
TEST_F(read_errors, an_entry_waits_until_the_table_is_read_whole) {
  for (const bool recovers : {false, true}) {
    SCOPED_TRACE(recovers ? "reads work again before the game end" : "reads keep failing");
    const QString tbl = path("winzanbo.tbl");
    put(tbl, table_bytes(old_table()));
    fail_reads_from(5 * record_bytes, -1);
    zanbo_form& f = open_form();
    EXPECT_EQ(f.winners().winners[4].points, old_table().winners[4].points);
    EXPECT_EQ(f.winners().winners[5].points, 0) << "cleared from the failing record on";
    if (recovers) fail_reads_from(-1, -1);
    ::testing::internal::CaptureStderr();
    end_game_with_name(f, st(), 1000, QStringLiteral("Ждёт"));
    timed_exit(f);
    const std::string said = ::testing::internal::GetCapturedStderr();
    fail_reads_from(-1, -1);
    if (recovers) {
      expect_entry_first(tbl, QStringLiteral("Ждёт"), 1000);
    } else {
      EXPECT_EQ(bytes_of(tbl), table_bytes(old_table()));
      EXPECT_NE(said.find("не прочитан целиком"), std::string::npos) << said;
    }
    form_.reset();
  }
}

// The table read whole at start-up fails at its first byte later: counted as read, it would have the
// entry written over fifteen places never read. It is left as it was, and the exit says why.
TEST_F(read_errors, a_table_that_fails_at_its_first_byte_is_never_written_over) {
  const QString tbl = path("winzanbo.tbl");
  put(tbl, table_bytes(old_table()));
  zanbo_form& f = open_form();
  ASSERT_FALSE(f.winners().winners_dirty);
  fail_reads_from(0, -1);
  ::testing::internal::CaptureStderr();
  end_game_with_name(f, st(), 1000, QStringLiteral("Ждёт"));
  timed_exit(f);
  const std::string said = ::testing::internal::GetCapturedStderr();
  fail_reads_from(-1, -1);
  EXPECT_EQ(bytes_of(tbl), table_bytes(old_table())) << "written over a table never read";
  EXPECT_NE(said.find("не прочитан целиком"), std::string::npos) << said;
}

// ---- a full disk ----

// The working folder is the root of a 256 KiB tmpfs that full_tmpfs.sh mounted.
class full_disk : public form_fixture {
 protected:
  void SetUp() override {
    folder_ = qEnvironmentVariable("ZANBO_FULL_TMPFS");
    ASSERT_FALSE(folder_.isEmpty()) << "run through full_tmpfs.sh";
    for (const QString& f : QDir(folder_).entryList(QDir::Files | QDir::Hidden)) QDir(folder_).remove(f);
    old_dir_ = QDir::currentPath();
    QDir::setCurrent(folder_);
  }
  QString in(const char* name) const { return QDir(folder_).filePath(QString::fromLatin1(name)); }
  // Fills the disk to the last byte.
  void fill() {
    QFile filler(in("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
    QFile probe(in("probe"));
    ASSERT_TRUE(!probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || probe.write(block) != block.size())
        << "the disk is not full";
    probe.remove();
  }
  void unfill() { ASSERT_TRUE(QFile::remove(in("filler"))); }
  QString folder_;
};

TEST_F(full_disk, a_game_end_keeps_the_old_table_and_the_exit_writes_the_entry_once_there_is_room) {
  const QString tbl = in("winzanbo.tbl");
  put(tbl, table_bytes(old_table()));
  put(in("winzanbo.ini"), old_settings());
  fill();
  zanbo_form& f = open_form();
  step_times t = end_game_with_name(f, st(), 1000, QStringLiteral("Полный"));
  EXPECT_EQ(bytes_of(tbl), table_bytes(old_table())) << "the old table, byte for byte";
  EXPECT_TRUE(f.winners().winners_dirty);
  unfill();
  t.exit = timed_exit(f);
  expect_quick(t);
  expect_entry_first(tbl, QStringLiteral("Полный"), 1000);
}

TEST_F(full_disk, the_exit_keeps_the_old_settings) {
  const QString ini = in("winzanbo.ini");
  put(in("winzanbo.tbl"), table_bytes(old_table()));
  put(ini, old_settings());
  fill();
  zanbo_form& f = open_form();
  f.param_action(param_item::sound)->trigger();
  timed_exit(f);
  EXPECT_EQ(bytes_of(ini), old_settings()) << "the old settings, byte for byte";
  unfill();
}

}  // namespace
}  // namespace zanbo::testing
