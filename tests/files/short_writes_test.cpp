// Whole files written while every write moves only a few bytes (short_write_shim, preloaded by the
// files_short_writes test): in place over a longer file and replaced, the bytes come out exact.
#include <dlfcn.h>

#include "files/whole_file.h"
#include "files_fixture.h"

namespace zanbo {
namespace {

using test::bytes_of;
using test::files_fixture;
using test::put;

using short_writes = files_fixture;

TEST_F(short_writes, a_file_written_a_few_bytes_at_a_time_comes_out_whole) {
  const auto cut = reinterpret_cast<int (*)()>(::dlsym(RTLD_DEFAULT, "zanbo_short_writes_made"));
  if (cut == nullptr) GTEST_SKIP() << "run through with_shim.sh with short_write_shim";
  QByteArray table(330, '\0');
  for (int k = 0; k < table.size(); ++k) table[k] = static_cast<char>('A' + k % 26);
  const QByteArray tail = "the bytes past the table, kept";
  const struct {
    const char* what;
    QByteArray old;
    old_tail keep;
    QByteArray after;
  } cases[] = {
      {"in place over a longer file", QByteArray(330, 'o') + tail, old_tail::keep, table + tail},
      {"replaced", QByteArray(40, 'o'), old_tail::drop, table},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(put(path("winzanbo.tbl"), c.old));
    const int before = cut();
    ASSERT_TRUE(write_whole_file(path("winzanbo.tbl"), table, c.keep).written);
    EXPECT_GT(cut() - before, 100) << "the writes were not cut short";
    EXPECT_EQ(bytes_of(path("winzanbo.tbl")), c.after);
  }
}

}  // namespace
}  // namespace zanbo
