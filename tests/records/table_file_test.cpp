// The table file on disk: loading with its recoveries, and saves that keep what is not ours.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "fixture.h"
#include "records/settings_format.h"
#include "records/table_file.h"
#include "records/table_format.h"
#include "records/settings_file.h"
#include "records/winners_file.h"

namespace zanbo {
namespace {

using test::file_bytes;
using test::fixture;
using test::fixture_path;
using test::put_file;

const QString blanks(20, QChar(u' '));

class table_file_test : public ::testing::Test {
 protected:
  QString path(const char* name = "winzanbo.tbl") const { return dir_.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir_;
};

TEST_F(table_file_test, missing_file_is_created_empty_and_stays_empty_without_an_entry) {
  const winners_table table = load_winners(path());
  EXPECT_FALSE(table.winners_dirty);
  EXPECT_EQ(table.winners[0].points, 0);
  ASSERT_TRUE(QFileInfo::exists(path()));
  EXPECT_EQ(QFileInfo(path()).size(), 0);
  EXPECT_FALSE(save_winners(path(), table));
  EXPECT_EQ(QFileInfo(path()).size(), 0);
}

TEST_F(table_file_test, three_records_load_and_the_rest_is_empty_and_clean) {
  ASSERT_TRUE(put_file(path(), fixture("three_records.tbl")));
  const winners_table table = load_winners(path());
  EXPECT_FALSE(table.winners_dirty);
  EXPECT_EQ(table.winners[0].name, QStringLiteral("Игрок               "));
  EXPECT_EQ(table.winners[2].points, -7);
  EXPECT_EQ(table.winners[3].name, QString(20, QChar(0)));
  EXPECT_EQ(table.winners[14].points, 0);
}

TEST_F(table_file_test, negative_first_points) {
  ASSERT_TRUE(put_file(path(), fixture("minus_five.tbl")));
  EXPECT_EQ(load_winners(path()).winners[0].points, -5);
}

TEST_F(table_file_test, table_that_cannot_be_opened_is_cleared_and_dirty) {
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

TEST_F(table_file_test, save_writes_the_whole_table_and_keeps_bytes_past_it) {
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

TEST_F(table_file_test, save_after_an_entry_in_an_empty_file) {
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

TEST_F(table_file_test, save_of_a_table_that_was_not_changed_writes_nothing) {
  ASSERT_TRUE(put_file(path(), fixture("three_records.tbl")));
  EXPECT_FALSE(save_winners(path(), load_winners(path())));
  EXPECT_EQ(file_bytes(path()), fixture("three_records.tbl"));
}

// The player's own link to a table not yet made, in a folder that exists (a synced folder, a dotfiles
// set-up): the start-up makes the file where the link leads, and the entry lands there.
TEST(table_through_links, a_link_to_a_table_not_yet_made_gets_the_entry) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("store")));
  const QString link = dir.filePath(QStringLiteral("winzanbo.tbl")), target = dir.filePath(QStringLiteral("store/winzanbo.tbl"));
  ASSERT_TRUE(QFile::link(QStringLiteral("store/winzanbo.tbl"), link));
  ::testing::internal::CaptureStderr();
  winners_file file;
  winners_table table = file.load(link);
  EXPECT_TRUE(QFileInfo(target).isFile()) << "made at start-up as an open that creates it would";
  ASSERT_EQ(file.enter(table, 700), 0);
  EXPECT_EQ(file.name_entry(table, QStringLiteral("Ссылка")), 0);
  EXPECT_TRUE(file.save(table));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  const winners_list now = parse_table(file_bytes(target));
  EXPECT_EQ(now[0].name, fitted_name(QStringLiteral("Ссылка")));
  EXPECT_EQ(now[0].points, 700);
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), target) << "the link was replaced";
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

// A character device is no table: read, /dev/zero would give fifteen entries never filled, clean.
TEST_F(table_file_test, a_link_to_a_device_is_a_table_that_cannot_be_read) {
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path()));
  const winners_table table = load_winners(path());
  EXPECT_TRUE(table.winners_dirty);
  EXPECT_EQ(table.winners[0].name, blanks) << "read as a table";
  EXPECT_FALSE(save_winners(path(), table));
  EXPECT_TRUE(QFileInfo(path()).isSymLink());
}

struct stat stat_of(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st;
}

// A link is followed as the kernel's protected_symlinks would (in a sticky folder anyone may write,
// only a link of this user's or of the folder's owner); it is written through only to a regular file
// of this user's.
TEST_F(table_file_test, links_are_followed_only_where_the_kernel_would_and_to_the_users_own_file) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving links and folders to other users needs root";
  constexpr uid_t me = 0, other = 65533, teammate = 65532;
  const struct {
    const char* what;
    mode_t folder_mode;
    uid_t folder_owner, link_owner, target_owner;
    bool read, written;
  } cases[] = {
      {"this user's link in a folder of its own", 0755, me, me, me, true, true},
      {"this user's link in a shared sticky folder", 01777, me, me, me, true, true},
      {"another user's link in a shared sticky folder", 01777, me, other, me, false, false},
      {"the sticky folder's owner's link", 01777, other, other, me, true, true},
      {"a teammate's link in a sticky group folder", 03770, other, teammate, me, true, true},
      {"a link to another user's file", 0755, me, me, other, true, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = dir_.filePath(QStringLiteral("f%1").arg(n)), target = path(QStringLiteral("t%1").arg(n++).toLatin1());
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(put_file(target, fixture("full_330.tbl")));
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), c.target_owner, c.target_owner), 0);
    const QString link = folder + QStringLiteral("/winzanbo.tbl");
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), c.link_owner, c.link_owner), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), c.folder_owner, c.folder_owner), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folder_mode), 0);

    winners_table table = load_winners(link);
    EXPECT_EQ(table.winners[0].points == 32767, c.read) << "read through the link";
    table.winners[0].points = 11;
    table.winners_dirty = true;
    EXPECT_EQ(save_winners(link, table), c.written);
    EXPECT_EQ(parse_table(file_bytes(target))[0].points, c.written ? 11 : 32767);
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link was replaced";
  }
}

// A file its owner made read-only is kept as it is; a file that is replaced keeps its mode.
TEST_F(table_file_test, a_read_only_file_is_never_written_and_a_replaced_one_keeps_its_mode) {
  const struct {
    mode_t mode;
    bool written;
  } cases[] = {{0444, false}, {0400, false}, {0600, true}, {0640, true}, {0666, true}};
  winners_table table = load_winners(path("other.tbl"));
  table.winners[0].points = 9;
  table.winners_dirty = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::oct << c.mode);
    QFile::remove(path());
    ASSERT_TRUE(put_file(path(), fixture("full_330.tbl")));
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), c.mode), 0);
    // Root may give the new file the old one's owner and group: a file of another's stays theirs.
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(QFile::encodeName(path()).constData(), 65534, 65534), 0);
    }
    const struct stat before = stat_of(path());
    EXPECT_EQ(save_winners(path(), table), c.written);
    const struct stat after = stat_of(path());
    EXPECT_EQ(file_bytes(path()) == fixture("full_330.tbl"), !c.written);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(load_winners(path()).winners[0].points, c.written ? 9 : 32767) << "a read-only table is still read";
  }
}

// The bytes past the table are kept where they are: a sparse table of 1 GB stays sparse, its last
// bytes untouched, and the save writes no more blocks than a small one would.
TEST_F(table_file_test, a_huge_sparse_table_is_saved_without_copying_its_tail) {
  constexpr qint64 size = 1LL << 30;
  {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(fixture("three_records.tbl")), 66);
    ASSERT_TRUE(f.resize(size - 5));
    ASSERT_TRUE(f.seek(size - 5));
    ASSERT_EQ(f.write("tail!"), 5);
  }
  const blkcnt_t blocks_before = stat_of(path()).st_blocks;
  winners_file file;
  winners_table table = file.load(path());
  ASSERT_EQ(file.enter(table, 700), 0);
  file.name_entry(table, QStringLiteral("Огромный"));
  const struct stat after = stat_of(path());
  EXPECT_EQ(after.st_size, size);
  EXPECT_LE(after.st_blocks, blocks_before + 64) << "the tail was copied";
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const winners_list now = parse_table(f.read(table_bytes_size));
  EXPECT_EQ(now[0].name, fitted_name(QStringLiteral("Огромный")));
  EXPECT_EQ(now[1].points, load_winners(fixture_path("three_records.tbl")).winners[0].points);
  ASSERT_TRUE(f.seek(size - 5));
  EXPECT_EQ(f.read(5), "tail!");
  std::printf("a 1 GB sparse table: %lld blocks of 512 bytes before the save, %lld after\n",
              static_cast<long long>(blocks_before), static_cast<long long>(after.st_blocks));
}

// Without /proc (no_proc.sh hides it) an unnamed temporary file cannot be given a name: the saves
// make a named one instead, and leave nothing else behind.
TEST(no_proc, saves_go_through_a_named_temporary_file) {
  if (std::getenv("ZANBO_NO_PROC") == nullptr) GTEST_SKIP() << "run through no_proc.sh";
  ASSERT_NE(::access("/proc/self/fd", F_OK), 0) << "/proc is still there";
  QTemporaryDir dir;
  const QString tbl = dir.filePath(QStringLiteral("winzanbo.tbl")), ini = dir.filePath(QStringLiteral("winzanbo.ini"));
  ASSERT_TRUE(put_file(tbl, fixture("three_records.tbl")));
  winners_file file;
  winners_table table = file.load(tbl);
  EXPECT_EQ(file.enter(table, 900), 0);
  EXPECT_FALSE(table.winners_dirty) << "the entry was not saved";
  EXPECT_EQ(parse_table(file_bytes(tbl))[0].points, 900);
  EXPECT_TRUE(write_settings(ini, false, true, 15, 30));
  EXPECT_EQ(file_bytes(ini), settings_bytes(false, true, 15, 30));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

}  // namespace
}  // namespace zanbo
