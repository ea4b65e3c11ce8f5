// Saves under a file-size limit (file_size_limit.sh: ulimit -f 0, SIGXFSZ ignored): a write that fails
// with EFBIG is a failed write like any other, the old files stay byte for byte and the cause is said.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "fixture.h"
#include "records/settings_file.h"
#include "records/winners_file.h"

namespace zanbo {
namespace {

using test::file_bytes;

// What is said on stderr meanwhile, through a pipe: gtest's own capture goes through a file, which
// the limit keeps empty.
class stderr_pipe {
 public:
  stderr_pipe() {
    EXPECT_EQ(::pipe(ends_), 0);
    saved_ = ::dup(2);
    ::dup2(ends_[1], 2);
  }
  std::string said() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    ::close(ends_[1]);
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(ends_[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
    ::close(ends_[0]);
    return text;
  }

 private:
  int ends_[2] = {-1, -1};
  int saved_ = -1;
};

TEST(file_size_limit, a_save_over_the_limit_keeps_the_old_files_and_says_why) {
  const char* folder = std::getenv("ZANBO_SIZE_LIMITED_FOLDER");
  if (folder == nullptr) GTEST_SKIP() << "run through file_size_limit.sh";
  struct rlimit limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  ASSERT_EQ(limit.rlim_cur, 0u) << "no file-size limit";
  for (const char* kind : {"replaced", "in_place"}) {
    SCOPED_TRACE(kind);
    const QDir dir(QString::fromLocal8Bit(folder) + u'/' + QString::fromLatin1(kind));
    const QString tbl = dir.filePath(QStringLiteral("winzanbo.tbl")), ini = dir.filePath(QStringLiteral("winzanbo.ini"));
    const QByteArray old_table = file_bytes(tbl), old_settings = file_bytes(ini);
    ASSERT_GE(old_table.size(), 330);

    stderr_pipe err;
    winners_file file;
    winners_table table = file.load(tbl);
    EXPECT_EQ(file.enter(table, 5000), 0);
    EXPECT_TRUE(table.winners_dirty) << "said to be saved";
    EXPECT_FALSE(write_settings(ini, true, true, 0, 0));
    const std::string said = err.said();

    EXPECT_EQ(file_bytes(tbl), old_table);
    EXPECT_EQ(file_bytes(ini), old_settings);
    for (const char* name : {"winzanbo.tbl", "winzanbo.ini"}) {
      EXPECT_NE(said.find(std::string(name) + " не сохранён: превышен предельный размер файла"), std::string::npos) << said;
    }
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden).size(), 2) << "something was left beside the files";
  }
}

}  // namespace
}  // namespace zanbo
