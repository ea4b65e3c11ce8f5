// The settings file: the lenient reading item by item, the five rows written, and the file on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "fixture.h"
#include "records/lenient_number.h"
#include "records/settings_file.h"

namespace zanbo {
namespace {

using test::file_bytes;
using test::fixture;
using test::fixture_path;
using test::put_file;

// Bytes in memory go through parse_settings and are compared with a row of expected fields, while
// number texts go straight to lenient_whole_number. settings_bytes is held to fixed bytes and then
// fed back to the parser, so that writing and reading cannot drift apart. The tests at the end go
// through read_settings and write_settings, and those that write do so in a temporary folder of
// their own, so the tests need no order among them.
struct reading {
  const char* what;
  QByteArray bytes;
  bool sound_on, show_next;
  // Empty means that no usable row set the position, which differs from 0: "StartX = abc" gives 0,
  // a file without StartX gives none.
  std::optional<int> x, y;
};

const std::optional<int> none;

// Items end at a comma or a row end, except inside quotes, and are applied in order, so a later
// setting overrides an earlier one. A number out of range stops the reading but keeps what came
// before: with StartX = 1E40 after Sound = No, sound is off, while the later Next = No and StartY
// = 5 have no effect. An unclosed quote makes one item of all that follows, whose value is then
// not exactly "No", so both flags stay on.
TEST(parse_settings, cases) {
  const reading cases[] = {
      {"empty file", "", true, true, none, none},
      {"only the header", "[Main]\r\n", true, true, none, none},
      {"header in lower case", "[main]\r\nSound = No\r\nNext = No\r\nStartX = 15\r\n", true, true, none, none},
      {"header not first", "\r\n[Main]\r\nSound = No\r\n", true, true, none, none},
      {"all five rows", "[Main]\r\nSound = No\r\nNext = No\r\nStartX = 3210\r\nStartY = -90\r\n", false, false,
       3210, -90},
      {"only exact No turns off", "[Main]\r\nSound = no\r\nNext = NO\r\n", true, true, none, none},
      {"empty value turns on", "[Main]\r\nSound = No\r\nSound = \r\n", false, true, none, none},
      {"no blanks around = match nothing", "[Main]\r\nSound=No\r\nNext =No\r\nStartX=5\r\n", true, true, none,
       none},
      {"prefixes are case-sensitive", "[Main]\r\nsound = No\r\nstartX = 5\r\n", true, true, none, none},
      {"quoted item", "[Main]\r\n\"Sound = No\"\r\n", false, true, none, none},
      {"quoted item holds commas", "[Main]\r\n\"StartX = 1,5\"\r\n", true, true, 1, none},
      {"comma cuts an item", "[Main]\r\nStartX = 1,5\r\nStartY = 2\r\n", true, true, 1, 2},
      {"several items on one row", "[Main],Next = No,StartY = 7\r\n", true, false, none, 7},
      {"not a number is 0", "[Main]\r\nStartX = abc\r\n", true, true, 0, none},
      {"lenient number", "[Main]\r\nStartX = - 1 2 3x4\r\nStartY = 1.5E2\r\n", true, true, -123, 150},
      {"number too large ends the reading",
       "[Main]\r\nSound = No\r\nStartX = 1E40\r\nNext = No\r\nStartY = 5\r\n", false, true, none, none},
      {"cut after Next", "[Main]\r\nSound = No\r\nNext = No\r\n", false, false, none, none},
      {"last setting wins", "[Main]\r\nStartX = 1\r\nSound = No\r\nStartX = 2\r\nSound = Yes\r\n", true, true,
       2, none},
      {"other rows ignored", "[Main]\r\n; a note\r\nVolume = 3\r\nNext = No\r\n", true, false, none, none},
      {"last row without its row end", "[Main]\r\nSound = Yes\r\nNext = No", true, false, none, none},
      {"bare LF row ends", "[Main]\nNext = No\nStartX = 9\n", true, false, 9, none},
      {"blanks around an item dropped", "  [Main]  \r\n\tSound = No \r\n", false, true, none, none},
      {"unclosed quote runs to the end", "[Main]\r\n\"Next = No\r\nSound = No", true, true, none, none},
  };
  for (const reading& c : cases) {
    // Each row gets a fresh parse, so a flag or position that a row never sets shows its default.
    const settings s = parse_settings(c.bytes);
    EXPECT_EQ(s.sound_on, c.sound_on) << c.what;
    EXPECT_EQ(s.show_next, c.show_next) << c.what;
    EXPECT_EQ(s.start_x, c.x) << c.what;
    EXPECT_EQ(s.start_y, c.y) << c.what;
  }
}

// Zero and no value are different answers: text without digits is 0, a number beyond the int range
// is nullopt. The range counts after rounding, so 2147483647.6 becomes 2147483648 and is refused,
// while a half such as 2.5 goes to 2. The exponent is applied before the size is judged: a zero
// with a huge exponent is still 0, and an exponent sign without digits is ignored, as in "1E+".
TEST(lenient_number, cases) {
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"  42", 42},
      {"+7", 7},
      {"1 000", 1000},
      {"12abc", 12},
      {"3.7", 4},
      {"2.5", 2},
      {"-2.5", -2},
      {"1E3", 1000},
      {"1e3", 1000},
      {"1E", 1},
      {"1E+", 1},
      {"1E-2", 0},
      {".5E1", 5},
      {"0.0000000000000000000000000000000000000000000001E46", 1},
      {"1E-400", 0},
      {"0E99999999999999999999", 0},
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
      {"2147483647.6", std::nullopt},
      {"9999999999", std::nullopt},
      {"1E40", std::nullopt},
      {"1E99999999999999999999", std::nullopt},
      {"-1E10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(lenient_whole_number(c.text), c.value) << c.text;
}

// The bytes are compared whole, so the row order, the CRLF ends and the blanks the parser insists
// on are all fixed here.
TEST(settings_bytes, five_rows_with_one_blank_after_the_equals_sign) {
  EXPECT_EQ(settings_bytes(true, false, 3210, 840), fixture("example.ini"));
  EXPECT_EQ(settings_bytes(false, true, 0, -150),
            QByteArray("[Main]\r\nSound = No\r\nNext = Yes\r\nStartX = 0\r\nStartY = -150\r\n"));
}

TEST(settings_bytes, what_is_written_reads_back) {
  // The lowest int, -2147483648, is left out because the test also writes -x, and its negation
  // does not fit an int.
  for (int x : {0, 1, -1, 123456, -2147483647, 2147483647}) {
    const settings s = parse_settings(settings_bytes(false, false, x, -x));
    EXPECT_FALSE(s.sound_on);
    EXPECT_FALSE(s.show_next);
    EXPECT_EQ(s.start_x, x);
    EXPECT_EQ(s.start_y, -x);
  }
}

TEST(settings_file, missing_file_gives_the_defaults_and_is_written_at_exit) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("winzanbo.ini"));
  const settings s = read_settings(path);
  EXPECT_TRUE(s.sound_on);
  EXPECT_TRUE(s.show_next);
  // This asks whether either position is present, not whether it is nonzero: a stored 0 would fail
  // here too.
  EXPECT_FALSE(s.start_x || s.start_y);
  ASSERT_TRUE(write_settings(path, true, false, 3210, 840));
  EXPECT_EQ(file_bytes(path), fixture("example.ini"));
}

TEST(settings_file, file_cut_after_next_keeps_the_position_default) {
  const settings s = read_settings(fixture_path("cut_after_next.ini"));
  EXPECT_FALSE(s.sound_on);
  EXPECT_FALSE(s.show_next);
  EXPECT_FALSE(s.start_x || s.start_y);
}

TEST(settings_file, unwritable_directory_fails_silently_and_an_existing_file_is_replaced) {
  QTemporaryDir dir;
  EXPECT_FALSE(write_settings(dir.filePath(QStringLiteral("missing/winzanbo.ini")), true, true, 0, 0));
  const QString path = dir.filePath(QStringLiteral("winzanbo.ini"));
  // The old content is longer than the five new rows, so writing over its start without dropping
  // the rest would leave some x behind and fail the comparison.
  ASSERT_TRUE(put_file(path, QByteArray(500, 'x')));
  ASSERT_TRUE(write_settings(path, false, true, -15, 30));
  EXPECT_EQ(file_bytes(path), settings_bytes(false, true, -15, 30));
}

// A file that stands there but cannot be read (as a player without the right to read it) gives the
// defaults, and its bytes are not replaced by them.
TEST(settings_file, a_file_that_could_not_be_read_keeps_its_bytes) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file; records_unprivileged runs this as nobody";
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("winzanbo.ini"));
  // Sound is off here, unlike the default, so the reading below can tell defaults from the file's
  // own value.
  const QByteArray mine = "[Main]\r\nSound = No\r\n";
  ASSERT_TRUE(put_file(path, mine));
  // Mode 0200 still lets the owner write, so the refused save below cannot be put down to a
  // read-only file.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
  EXPECT_TRUE(read_settings(path).sound_on) << "the defaults";
  EXPECT_FALSE(write_settings(path, true, true, 0, 0));
  // Reading is allowed again only so that file_bytes can check the content.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
  EXPECT_EQ(file_bytes(path), mine);
}

}  // namespace
}  // namespace zanbo
