// Files written whole: through the player's own link as any program writing to the name would, never
// through a link the kernel's rule stops, atomically or, where it must be, in place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "files/in_place_write.h"
#include "files/path_walk.h"
#include "files/whole_file.h"
#include "files_fixture.h"

namespace zanbo {
namespace {

using namespace test;

const QByteArray new_bytes = "[Main]\r\nSound = No\r\nNext = Yes\r\nStartX = 15\r\nStartY = 30\r\n";

using writing_through_links = files_fixture;

// The player's link `winzanbo.ini` (with the text given), written through: the file it leads to gets
// the bytes, made in its folder when missing, and the link stays the link it was.
TEST_F(writing_through_links, the_players_own_link_is_written_through) {
  const struct {
    const char* what;
    const char* link;          // the text of winzanbo.ini
    const char* second_link;   // store/second, when given: a chain
    const char* target;        // where the bytes must land
    bool target_exists;
  } cases[] = {
      {"to an existing file", "store/kept.ini", nullptr, "store/kept.ini", true},
      {"to a file not yet made", "store/winzanbo.ini", nullptr, "store/winzanbo.ini", false},
      {"through a chain to a file not yet made", "store/second", "deeper/winzanbo.ini", "store/deeper/winzanbo.ini", false},
      {"through a chain to an existing file", "store/second", "deeper/kept.ini", "store/deeper/kept.ini", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString home = QStringLiteral("home%1").arg(n++);
    ASSERT_TRUE(folder(home) && folder(home + QStringLiteral("/store")) && folder(home + QStringLiteral("/store/deeper")));
    const QString target = path(home + u'/' + QString::fromLatin1(c.target));
    if (c.target_exists) {
      ASSERT_TRUE(put(target, QByteArray(500, 'o')));
      ASSERT_EQ(::chmod(native(target).constData(), 0640), 0);
    }
    if (c.second_link) {
      ASSERT_TRUE(make_link(QString::fromLatin1(c.second_link), path(home + QStringLiteral("/store/second"))));
    }
    const QString name = path(home + QStringLiteral("/winzanbo.ini"));
    ASSERT_TRUE(make_link(QString::fromLatin1(c.link), name));
    const QStringList beside_before = names_in(QFileInfo(target).absolutePath());

    const write_outcome done = write_whole_file(name, new_bytes);
    EXPECT_TRUE(done.written) << std::strerror(done.error);
    EXPECT_EQ(bytes_of(target), new_bytes);
    EXPECT_EQ(link_text(name), c.link) << "the link was replaced";
    if (c.second_link) {
      EXPECT_EQ(link_text(path(home + QStringLiteral("/store/second"))), c.second_link);
    }
    struct stat st {};
    ASSERT_EQ(::stat(native(target).constData(), &st), 0);
    if (c.target_exists) {
      EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replaced file's mode";
    }
    QStringList beside = beside_before;
    if (!c.target_exists) beside.append(QFileInfo(target).fileName());
    beside.sort();
    EXPECT_EQ(names_in(QFileInfo(target).absolutePath()), beside) << "a temporary file was left";
    EXPECT_EQ(names_in(path(home)), QStringList({QStringLiteral("store"), QStringLiteral("winzanbo.ini")}));
  }
}

// Where the kernel would follow the link but the file is not one to write, nothing is written.
TEST_F(writing_through_links, links_to_what_is_no_file_of_the_players_are_not_written) {
  ASSERT_TRUE(folder("store") && folder("store/folder"));
  ASSERT_EQ(::mkfifo(native(path("store/fifo")).constData(), 0644), 0);
  ASSERT_TRUE(make_link("store/folder", path("to_folder")));
  ASSERT_TRUE(make_link("store/fifo", path("to_fifo")));
  ASSERT_TRUE(make_link("/dev/null", path("to_device")));
  ASSERT_TRUE(make_link("missing/winzanbo.ini", path("into_a_missing_folder")));
  const struct {
    const char* name;
    file_refusal refusal;
    int error;
  } cases[] = {
      {"to_folder", file_refusal::foreign_target, 0},
      {"to_fifo", file_refusal::foreign_target, 0},
      {"to_device", file_refusal::foreign_target, 0},
      {"into_a_missing_folder", file_refusal::none, ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const write_outcome done = write_whole_file(path(QString::fromLatin1(c.name)), new_bytes);
    EXPECT_FALSE(done.written);
    EXPECT_EQ(done.refusal, c.refusal);
    EXPECT_EQ(done.error, c.error) << std::strerror(done.error);
  }
  EXPECT_TRUE(QFileInfo(path("store/folder")).isDir());
  EXPECT_FALSE(QFileInfo::exists(path("missing")));
  EXPECT_EQ(names_in(path("store")), QStringList({QStringLiteral("fifo"), QStringLiteral("folder")}));
}

// The player's link `winzanbo.ini → shared/hop`, and in the shared sticky folder another user's
// `hop → ~/precious.txt`: the second hop is one the kernel would not follow.
TEST_F(writing_through_links, another_users_hop_keeps_the_file_it_leads_to) {
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user's needs root";
  ASSERT_TRUE(folder("home") && folder("shared", 01777));
  ASSERT_TRUE(put(path("home/precious.txt"), "my notes\n"));
  ASSERT_TRUE(make_link(path("home/precious.txt"), path("shared/hop"), other_user));
  ASSERT_TRUE(make_link(path("shared/hop"), path("home/winzanbo.ini")));
  const write_outcome done = write_whole_file(path("home/winzanbo.ini"), new_bytes);
  EXPECT_FALSE(done.written);
  EXPECT_EQ(done.refusal, file_refusal::foreign_link);
  EXPECT_EQ(bytes_of(path("home/precious.txt")), "my notes\n");
  EXPECT_EQ(names_in(path("home")), QStringList({QStringLiteral("precious.txt"), QStringLiteral("winzanbo.ini")}));
}

using whole_file = files_fixture;

// Stands for a crash after the temporary file is complete and before it replaces the file.
[[noreturn]] void crash_before_rename() { _exit(3); }

TEST_F(whole_file, a_crash_between_temporary_file_and_rename_leaves_the_old_file_whole) {
  const QByteArray old(330, 'o');
  ASSERT_TRUE(put(path("winzanbo.tbl"), old));
  const QByteArray replacement(330, 'n');
  EXPECT_EXIT(write_whole_file(path("winzanbo.tbl"), replacement, old_tail::drop, crash_before_rename),
              ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(bytes_of(path("winzanbo.tbl")), old);

  // Without the crash the same write replaces the file.
  ASSERT_TRUE(write_whole_file(path("winzanbo.tbl"), replacement).written);
  EXPECT_EQ(bytes_of(path("winzanbo.tbl")), replacement);
}

// Rewritten where it stands, over an old file longer than the new bytes: cut after them, or with the
// old tail kept, byte for byte.
TEST_F(whole_file, an_in_place_write_cuts_or_keeps_the_old_tail_exactly) {
  const QByteArray old = QByteArray("[Main]\r\nSound = Yes\r\nNext = No\r\nStartX = 123456\r\nStartY = 654321\r\n") +
                         "; the player's own notes after the rows\r\n";
  for (const old_tail tail : {old_tail::drop, old_tail::keep}) {
    SCOPED_TRACE(tail == old_tail::drop ? "drop" : "keep");
    ASSERT_TRUE(put(path("winzanbo.ini"), old));
    const walked_name w = walk_name(path("winzanbo.ini"));
    ASSERT_TRUE(w.found);
    ASSERT_TRUE(write_in_place(w.entry(), new_bytes, tail, *w.found)) << std::strerror(errno);
    EXPECT_EQ(bytes_of(path("winzanbo.ini")), tail == old_tail::drop ? new_bytes : new_bytes + old.mid(new_bytes.size()));
    struct stat now {};
    ASSERT_EQ(::stat(native(path("winzanbo.ini")).constData(), &now), 0);
    EXPECT_EQ(now.st_ino, w.found->st_ino) << "not in place";
  }
}

}  // namespace
}  // namespace zanbo
