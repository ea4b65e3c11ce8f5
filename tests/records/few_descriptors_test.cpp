// A game end when only a few file descriptors can still be opened (a low `ulimit -n`, set here on
// this very process): three are enough for the lock file, the folder walked to and the table; with
// two the entry waits, and the reason given is the one that holds it: no descriptor, not another
// game, not a table read in part.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "fixture.h"
#include "records/table_format.h"
#include "records/winners_file.h"

namespace zanbo {
namespace {

using test::file_bytes;
using test::fixture;
using test::put_file;

// Leaves exactly `count` descriptors to be opened until it goes: the holes below the highest open
// one are filled, and the limit is set just above it.
class descriptors_left {
 public:
  explicit descriptors_left(int count) {
    ::getrlimit(RLIMIT_NOFILE, &old_);
    int highest = 0;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
      highest = std::max(highest, fd.toInt());
    for (;;) {
      const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0 || fd > highest) {
        if (fd >= 0) ::close(fd);
        break;
      }
      fillers_.push_back(fd);
    }
    struct rlimit low = old_;
    low.rlim_cur = static_cast<rlim_t>(highest + 1 + count);
    ::setrlimit(RLIMIT_NOFILE, &low);
  }
  ~descriptors_left() {
    ::setrlimit(RLIMIT_NOFILE, &old_);
    for (const int fd : fillers_) ::close(fd);
  }
  descriptors_left(const descriptors_left&) = delete;
  descriptors_left& operator=(const descriptors_left&) = delete;

 private:
  struct rlimit old_ {};
  std::vector<int> fillers_;
};

TEST(few_descriptors, three_are_enough_for_a_game_end_and_two_name_what_is_missing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime opens descriptors of its own";
#endif
  for (const int left : {4, 3, 2}) {
    SCOPED_TRACE(::testing::Message() << left << " descriptors left");
    QTemporaryDir dir;
    const QString tbl = dir.filePath(QStringLiteral("winzanbo.tbl"));
    ASSERT_TRUE(put_file(tbl, fixture("three_records.tbl")));
    winners_file file;
    winners_table table = file.load(tbl);
    int place = -1, named = -1;
    QByteArray why;
    {
      const descriptors_left few(left);
      place = file.enter(table, 900, 0);
      named = file.name_entry(table, QStringLiteral("Мало"), 0);
      why = file.held_back();
    }
    EXPECT_EQ(place, 0);
    EXPECT_EQ(named, 0);
    const winners_list now = parse_table(file_bytes(tbl));
    if (left >= 3) {
      EXPECT_EQ(why, QByteArray());
      EXPECT_EQ(now[0].name, fitted_name(QStringLiteral("Мало")));
      EXPECT_EQ(now[0].points, 900);
      EXPECT_EQ(file_bytes(tbl).mid(record_bytes, 3 * record_bytes), fixture("three_records.tbl"));
    } else {
      EXPECT_EQ(file_bytes(tbl), fixture("three_records.tbl"));
      EXPECT_TRUE(QString::fromUtf8(why).contains(QStringLiteral("дескриптор"))) << why.toStdString();
      EXPECT_TRUE(file.waits());
      EXPECT_TRUE(file.save(table)) << "the entry lands once descriptors are there again";
      EXPECT_EQ(parse_table(file_bytes(tbl))[0].name, fitted_name(QStringLiteral("Мало")));
    }
    EXPECT_FALSE(QFileInfo::exists(tbl + QStringLiteral(".lock")));
  }
}

}  // namespace
}  // namespace zanbo
