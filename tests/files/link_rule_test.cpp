// The kernel's protected_symlinks rule on the folder and the link alone: no files needed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "files/link_rule.h"

namespace zanbo {
namespace {

// A refusal needs the sticky bit and write permission for others together: 0777 lacks the first,
// 01755 and 01770 lack the second, 01777 and 03777 have both. Even then a link passes when it
// belongs to the caller or to the folder's owner.
TEST(link_rule, follows_what_the_kernel_follows) {
  constexpr uid_t me = 1000, owner = 1001, stranger = 1002;
  const struct {
    const char* what;
    mode_t folder_mode;
    uid_t link_owner;
    bool followed;
  } cases[] = {
      {"a stranger's link in a plain folder", 0755, stranger, true},
      {"a stranger's link in a folder anyone may write, not sticky", 0777, stranger, true},
      {"a stranger's link in a sticky folder only its owner writes", 01755, stranger, true},
      {"a teammate's link in a sticky group folder", 01770, stranger, true},
      {"a teammate's link in a sticky group folder that keeps its group", 03770, stranger, true},
      {"a stranger's link in a shared sticky folder", 01777, stranger, false},
      {"a stranger's link in a shared sticky folder that keeps its group", 03777, stranger, false},
      {"my own link in a shared sticky folder", 01777, me, true},
      {"the folder owner's link in a shared sticky folder", 01777, owner, true},
  };
  for (const auto& c : cases) {
    struct stat folder {}, link {};
    folder.st_mode = S_IFDIR | c.folder_mode;
    // The folder belongs to neither the caller nor the stranger, so a stranger's link that passes
    // does so by the folder's mode, not by a matching owner.
    folder.st_uid = owner;
    link.st_mode = S_IFLNK | 0777;
    link.st_uid = c.link_owner;
    EXPECT_EQ(link_may_be_followed(folder, link, me), c.followed) << c.what;
  }
}

}  // namespace
}  // namespace zanbo
