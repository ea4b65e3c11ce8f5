// The table file's bytes: records of 22 bytes, read from whatever length a file has.
#include <gtest/gtest.h>

#include "fixture.h"
#include "records/table_format.h"

namespace zanbo {
namespace {

using test::fixture;

// Winner records are packed to bytes and parsed back, all in memory, against fixture files of
// full, short, cut and overlong length. A record is 20 name bytes, one for each character,
// followed by two bytes of points, and 15 records make the 330 bytes of a table. Names of zero
// characters mark places never filled and must stay distinct from names of blanks.
const QString never_filled(20, QChar(0));

TEST(table_format, example_record_byte_for_byte) {
  const QByteArray bytes = fixture("igrok_120.tbl");
  ASSERT_EQ(bytes.size(), 22);
  winner_record entry;
  // The name is padded to its full width: five letters and 15 blanks.
  assign_name(entry, QStringLiteral("Игрок"));
  entry.points = 120;
  EXPECT_EQ(record_bytes_of(entry), bytes);

  const winners_list read = parse_table(bytes);
  EXPECT_EQ(read[0].name, QStringLiteral("Игрок               "));
  EXPECT_EQ(read[0].points, 120);
}

TEST(table_format, full_table_round_trips_byte_for_byte) {
  const QByteArray bytes = fixture("full_330.tbl");
  ASSERT_EQ(bytes.size(), 330);
  const winners_list read = parse_table(bytes);
  EXPECT_EQ(read[0].name, QStringLiteral("Иванов Пётр         "));
  EXPECT_EQ(read[0].points, 32767);
  EXPECT_EQ(read[1].name, QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТ "));
  EXPECT_EQ(read[2].name, QString(20, QChar(u' ')));  // cleared: blanks
  EXPECT_EQ(read[3].points, -32768);
  EXPECT_EQ(read[14].name, never_filled);
  // Comparing all the bytes also covers the records not looked at above; trimming names or turning
  // zeros into blanks would show here.
  EXPECT_EQ(table_bytes(read), bytes);
}

TEST(table_format, points_are_signed_little_endian) {
  EXPECT_EQ(parse_table(fixture("minus_five.tbl"))[0].points, -5);
  winner_record entry;
  entry.points = -5;
  // -5 is 0xFFFB in 16 bits, and the low byte FB comes first.
  EXPECT_EQ(record_bytes_of(entry).right(2), QByteArray("\xFB\xFF", 2));
  entry.points = 0x1234;
  EXPECT_EQ(record_bytes_of(entry).right(2), QByteArray("\x34\x12", 2));
}

TEST(table_format, short_files_leave_the_rest_never_filled) {
  const winners_list read = parse_table(fixture("three_records.tbl"));
  EXPECT_EQ(read[1].name, QStringLiteral("Маша                "));
  EXPECT_EQ(read[1].points, 90);
  EXPECT_EQ(read[2].points, -7);
  for (int k = 3; k < 15; ++k) {
    EXPECT_EQ(read[k].name, never_filled) << k;
    EXPECT_EQ(read[k].points, 0) << k;
  }
}

TEST(table_format, record_cut_short_reads_its_missing_bytes_as_zero) {
  const winners_list in_name = parse_table(fixture("cut_25.tbl"));
  // Three bytes of the second record are left, so three letters are followed by 17 zero
  // characters, not blanks.
  EXPECT_EQ(in_name[1].name, QStringLiteral("Игр") + QString(17, QChar(0)));
  EXPECT_EQ(in_name[1].points, 0);
  EXPECT_EQ(in_name[2].name, never_filled);

  const winners_list in_points = parse_table(fixture("cut_in_points.tbl"));
  EXPECT_EQ(in_points[1].name, QStringLiteral("Half                "));
  EXPECT_EQ(in_points[1].points, 0x34);  // the low byte is there, the high one reads as zero
}

TEST(table_format, bytes_past_the_table_are_not_read) {
  const QByteArray longer = fixture("tail_331.tbl");
  ASSERT_EQ(longer.size(), 331);
  // The parsed list does not carry the 331st byte, so writing table_bytes alone as the new file
  // would lose it.
  EXPECT_EQ(table_bytes(parse_table(longer)), longer.left(330));
}

TEST(table_format, an_empty_table_is_zero_bytes) {
  // A list that nothing has filled must already hold zero names and points, since 15 * 22 zero
  // bytes are expected.
  EXPECT_EQ(table_bytes(winners_list{}), QByteArray(330, '\0'));
}

}  // namespace
}  // namespace zanbo
