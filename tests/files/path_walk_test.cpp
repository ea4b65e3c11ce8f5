// Names walked hop by hop: where each kind of link leads, how many are followed, and which the
// kernel's rule stops, at whatever hop of a chain it stands.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "files/path_walk.h"
#include "files/regular_file.h"
#include "files_fixture.h"

namespace zanbo {
namespace {

using namespace test;

using path_walk = files_fixture;

// The name a walk ended at, as one path.
QString where_it_ends(const walked_name& w) { return QFile::decodeName(w.real_path); }

// The last column tells a name that merely exists from one reached by a link, and `found` is false
// when only the last part is missing: the walk then still ends with the holding folder open.
TEST_F(path_walk, links_lead_where_the_kernel_takes_them) {
  ASSERT_TRUE(folder("a") && folder("a/b") && folder("store"));
  ASSERT_TRUE(put(path("a/b/file"), "x") && put(path("plain"), "x"));
  ASSERT_TRUE(make_link("a/b/file", path("relative")));
  ASSERT_TRUE(make_link(path("a/b/file"), path("absolute")));
  ASSERT_TRUE(make_link("../../plain", path("a/b/up")));
  ASSERT_TRUE(make_link("a/b", path("folder_link")));
  ASSERT_TRUE(make_link("store/winzanbo.tbl", path("dangling")));
  ASSERT_TRUE(make_link("dangling", path("to_dangling")));
  // The temporary folder may itself lie behind a link, and the walk resolves that too, so the
  // expected paths start from the canonical form.
  const QString real = QFileInfo(dir_.path()).canonicalFilePath() + u'/';
  // In `folder_link/../b/./file` the `..` counts from where the link leads: a/b, up to a, then b,
  // giving a/b/file. Dropping `folder_link/..` as text would look for b/file, which was not laid
  // out.
  const struct {
    const char* name;
    const char* ends_at;
    bool found, through_link;
  } cases[] = {
      {"plain", "plain", true, false},
      {"relative", "a/b/file", true, true},
      {"absolute", "a/b/file", true, true},
      {"a/b/up", "plain", true, true},
      {"folder_link/file", "a/b/file", true, true},
      {"folder_link/../b/./file", "a/b/file", true, true},
      {"dangling", "store/winzanbo.tbl", false, true},
      {"to_dangling", "store/winzanbo.tbl", false, true},
      {"store/missing", "store/missing", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const walked_name w = walk_name(path(QString::fromLatin1(c.name)));
    ASSERT_TRUE(w.folder.is_open()) << std::strerror(errno);
    EXPECT_EQ(where_it_ends(w), real + QString::fromLatin1(c.ends_at));
    EXPECT_EQ(w.found.has_value(), c.found);
    EXPECT_EQ(w.through_link, c.through_link);
  }
}

// Unlike a dangling link into an existing folder, these names have no folder to end in: a parent
// is missing or is a plain file, or the links circle.
TEST_F(path_walk, what_cannot_be_walked_fails_as_the_kernel_fails) {
  ASSERT_TRUE(put(path("file"), "x"));
  ASSERT_TRUE(make_link("missing/winzanbo.tbl", path("into_nowhere")));
  ASSERT_TRUE(make_link("loop_b", path("loop_a")) && make_link("loop_a", path("loop_b")));
  const struct {
    const char* name;
    int error;
  } cases[] = {
      {"into_nowhere", ENOENT},
      {"missing/winzanbo.tbl", ENOENT},
      {"file/winzanbo.tbl", ENOTDIR},
      {"loop_a", ELOOP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that a value left by an earlier call cannot pass for the walk's own error.
    errno = 0;
    const walked_name w = walk_name(path(QString::fromLatin1(c.name)));
    EXPECT_FALSE(w.folder.is_open());
    EXPECT_EQ(errno, c.error) << std::strerror(errno);
    // This flag is kept for links the ownership rule stops; a loop or a missing folder must not
    // set it.
    EXPECT_FALSE(w.refused_link);
  }
}

// A chain of `n` links, link1 → link2 → ... → linkN → file.
void chain(const QString& folder, int n) {
  ASSERT_TRUE(put(folder + QStringLiteral("/file"), "x"));
  // With n = 3 this makes link3 → file, link2 → link3, link1 → link2; with n = 1 link1 points
  // straight at the file.
  for (int k = n; k >= 1; --k) {
    const QString next = k == n ? QStringLiteral("file") : QStringLiteral("link%1").arg(k + 1);
    ASSERT_TRUE(make_link(next, folder + QStringLiteral("/link%1").arg(k)));
  }
}

TEST_F(path_walk, forty_links_are_followed_and_one_more_is_a_loop) {
  // One link, then the lengths just below, at and just above the limit. Each length gets its own
  // folder because the link names repeat.
  for (const int n : {1, max_links - 1, max_links, max_links + 1}) {
    SCOPED_TRACE(n);
    const QString name = QStringLiteral("chain%1").arg(n);
    ASSERT_TRUE(folder(name));
    chain(path(name), n);
    errno = 0;
    const walked_name w = walk_name(path(name + QStringLiteral("/link1")));
    EXPECT_EQ(w.folder.is_open(), n <= max_links);
    // errno is compared only after a failure, since a successful walk need not leave it at zero.
    EXPECT_EQ(w.folder.is_open() ? 0 : errno, n <= max_links ? 0 : ELOOP);
    // The kernel draws the line at the same place.
    EXPECT_EQ(::access(test::native(path(name + QStringLiteral("/link1"))).constData(), F_OK) == 0, n <= max_links);
  }
}

// O_CREAT through the player's own link to a file not yet made makes it where the link leads.
TEST_F(path_walk, a_missing_file_is_made_where_the_players_link_leads) {
  ASSERT_TRUE(folder("store"));
  // The target's folder exists but the target does not, so the open has to create the file at the
  // far end of the link.
  ASSERT_TRUE(make_link("store/winzanbo.tbl", path("winzanbo.tbl")));
  const file_descriptor fd = open_regular(path("winzanbo.tbl"), O_RDWR | O_CREAT);
  ASSERT_TRUE(fd.is_open()) << std::strerror(errno);
  EXPECT_TRUE(QFileInfo(path("store/winzanbo.tbl")).isFile());
  // Had a regular file taken the link's place, readlink would fail and the text would be null.
  EXPECT_EQ(link_text(path("winzanbo.tbl")), "store/winzanbo.tbl") << "the link stays as it was";
}

// The player's own link into a shared sticky folder, and a second hop there: each hop is judged in
// the folder that holds it, as the kernel's protected_symlinks judges it.
TEST_F(path_walk, every_hop_of_a_chain_is_judged_in_its_own_folder) {
  if (::geteuid() != 0) GTEST_SKIP() << "links and folders of other users need root";
  // Past the skip this is 0, so "my own" links are root's; other_user and teammate are both
  // different from it.
  const uid_t me = ::geteuid();
  const struct {
    const char* what;
    mode_t shared_mode;
    uid_t shared_owner, hop_owner;
    bool followed;
  } cases[] = {
      {"another user's hop in a shared sticky folder", 01777, me, other_user, false},
      {"my own hop there", 01777, me, me, true},
      {"the folder owner's hop there", 01777, other_user, other_user, true},
      {"a teammate's hop in a sticky group folder", 03770, other_user, teammate, true},
      {"another user's hop in a plain shared folder", 0777, me, other_user, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both names get the same number, as the first is built before `n++` takes effect: home0 with
    // shared0, then home1 with shared1.
    const QString home = QStringLiteral("home%1").arg(n), shared = QStringLiteral("shared%1").arg(n++);
    ASSERT_TRUE(folder(home) && folder(shared, c.shared_mode, c.shared_owner));
    ASSERT_TRUE(put(path(home + QStringLiteral("/precious.txt")), "mine"));
    ASSERT_TRUE(make_link(path(home + QStringLiteral("/precious.txt")), path(shared + QStringLiteral("/hop")), c.hop_owner));
    // The path runs home/winzanbo.ini → shared/hop → home/precious.txt. The first link stands in a
    // folder of mode 0755, which is not sticky, so the outcome depends on the hop in the shared
    // folder alone.
    ASSERT_TRUE(make_link(path(shared + QStringLiteral("/hop")), path(home + QStringLiteral("/winzanbo.ini"))));
    errno = 0;
    const walked_name w = walk_name(path(home + QStringLiteral("/winzanbo.ini")));
    EXPECT_EQ(w.folder.is_open(), c.followed);
    // Tells a link stopped by the rule from a walk that failed for another reason, such as a
    // missing folder.
    EXPECT_EQ(w.refused_link, !c.followed);
    if (!c.followed) {
      EXPECT_EQ(errno, EACCES);
    }
    // Opening must reach the same verdict as the walk, so a refused hop cannot be read through
    // either.
    const file_descriptor fd = open_regular(path(home + QStringLiteral("/winzanbo.ini")), O_RDONLY);
    EXPECT_EQ(fd.is_open(), c.followed) << "read through";
    EXPECT_EQ(bytes_of(path(home + QStringLiteral("/precious.txt"))), "mine");
  }
}

}  // namespace
}  // namespace zanbo
