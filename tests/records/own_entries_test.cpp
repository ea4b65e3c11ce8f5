// This game's entries brought into a table that other games change between its steps, on tables in
// memory that go through the file's bytes as a real read would.
#include <gtest/gtest.h>

#include <vector>

#include "records/place_search.h"
#include "tables.h"
#include "records/own_entries.h"
#include "records/table_format.h"

namespace zanbo {
namespace {

using test::table_of;

// The file as another game's read would see it after `table` was written.
winners_table reread(const winners_table& table) { return winners_table{parse_table(table_bytes(table)), false}; }

// Another game's entry, entered as every game end enters one.
void other_game_enters(winners_table& file, int16 points, const char* name) {
  const int place = place_search(file.winners, points);
  ASSERT_GE(place, 0);
  enter_result(file, place, points);
  assign_name(file.winners[place], QString::fromUtf8(name));
}

// One step: `file` is read, changed and, when it changed, written back.
bool step(own_entries& own, winners_table& file, bool write = true) {
  winners_table next = reread(file);
  const bool changed = own.bring_into(next);
  if (changed && write) file = next;
  // As the file's step: nothing to write is as good as written.
  own.settle(write || !changed ? own_entries::write_outcome::written : own_entries::write_outcome::untouched);
  return changed;
}

QString name(const char* text) { return fitted_name(QString::fromUtf8(text)); }

TEST(own_entries, entered_blank_then_named_where_the_other_games_left_it) {
  struct other_move {
    const char* what;
    int16 points;  // the other game's score between this game's two steps; 0 for none
    int expected_place;
  };
  // This game scores 300 in the table 500, 300, 300, 100: place 4 (index 3), below both 300s.
  const other_move moves[] = {
      {"nobody", 0, 3},
      {"a better score above it", 400, 4},
      {"the same score, which goes below it", 300, 3},
      {"a lower score below it", 200, 3},
  };
  for (const other_move& m : moves) {
    SCOPED_TRACE(m.what);
    winners_table file = table_of({500, 300, 300, 100});
    own_entries own;
    own.add(300);
    ASSERT_TRUE(step(own, file));
    EXPECT_EQ(own.newest_place(), 3);
    EXPECT_EQ(file.winners[3].name, name(""));
    if (m.points != 0) other_game_enters(file, m.points, "Другой");
    const winners_table before = file;

    own.name_newest("Первый");
    EXPECT_TRUE(own.anything_waits());
    ASSERT_TRUE(step(own, file));
    EXPECT_EQ(own.newest_place(), m.expected_place);
    EXPECT_EQ(file.winners[m.expected_place].name, name("Первый"));
    EXPECT_EQ(file.winners[m.expected_place].points, 300);
    for (int k = 0; k < table_places; ++k) {
      if (k == m.expected_place) continue;
      EXPECT_EQ(file.winners[k].name, before.winners[k].name) << k;
      EXPECT_EQ(file.winners[k].points, before.winners[k].points) << k;
    }
    EXPECT_FALSE(own.anything_waits());
    EXPECT_FALSE(step(own, file)) << "a third step finds nothing to change";
  }
}

TEST(own_entries, a_name_the_code_page_lacks_is_found_again_as_the_file_holds_it) {
  winners_table file = table_of({});
  own_entries own;
  own.add(7);
  ASSERT_TRUE(step(own, file));
  own.name_newest("Ян 名");
  ASSERT_TRUE(step(own, file));
  EXPECT_EQ(reread(file).winners[0].name, name("Ян ?"));
  EXPECT_FALSE(own.anything_waits());
  EXPECT_FALSE(step(own, file)) << "no endless rewriting of a name that cannot be stored as typed";
}

TEST(own_entries, an_entry_taken_out_by_hand_is_entered_again) {
  winners_table file = table_of({50, 40});
  own_entries own;
  own.add(45);
  ASSERT_TRUE(step(own, file));
  EXPECT_EQ(own.newest_place(), 1);
  file = table_of({50, 40});  // the old file put back
  own.name_newest("Вернулся");
  ASSERT_TRUE(step(own, file));
  EXPECT_EQ(own.newest_place(), 1);
  EXPECT_EQ(file.winners[1].name, name("Вернулся"));
  EXPECT_EQ(file.winners[2].points, 40);
}

TEST(own_entries, pushed_out_by_better_scores_it_has_no_place_and_changes_nothing) {
  winners_table file = table_of({});
  own_entries own;
  own.add(5);
  ASSERT_TRUE(step(own, file));
  for (int i = 0; i < table_places; ++i) other_game_enters(file, static_cast<int16>(100 + i), "Лучше");
  const winners_table full = file;
  own.name_newest("Поздно");
  EXPECT_FALSE(step(own, file));
  EXPECT_EQ(own.newest_place(), -1);
  EXPECT_EQ(table_bytes(file), table_bytes(full));
}

TEST(own_entries, entries_not_written_wait_and_land_in_the_file_as_it_is_later) {
  winners_table file = table_of({90, 10});
  own_entries own;
  own.add(50);
  EXPECT_TRUE(step(own, file, false));
  EXPECT_EQ(own.newest_place(), 1) << "shown where it would stand";
  own.name_newest("Один");
  EXPECT_TRUE(step(own, file, false));
  own.add(60);  // the next game ends, and still nothing can be written
  EXPECT_TRUE(step(own, file, false));
  EXPECT_TRUE(own.anything_waits());
  EXPECT_EQ(file.winners[1].points, 10) << "nothing reached the file";

  other_game_enters(file, 70, "Другой");
  ASSERT_TRUE(step(own, file));
  const std::vector<int16> points = {90, 70, 60, 50, 10};
  for (std::size_t k = 0; k < points.size(); ++k) EXPECT_EQ(file.winners[k].points, points[k]) << k;
  EXPECT_EQ(file.winners[3].name, name("Один"));
  EXPECT_EQ(file.winners[2].name, name(""));
  EXPECT_EQ(own.newest_place(), 2);
  EXPECT_FALSE(own.anything_waits());
}

TEST(own_entries, no_entry_no_change) {
  winners_table file = table_of({3, 2, 1});
  own_entries own;
  EXPECT_FALSE(step(own, file));
  EXPECT_EQ(own.newest_place(), -1);
  own.add(0);
  EXPECT_FALSE(step(own, file)) << "0 earns no place in a table of 3, 2, 1 and 0s";
  EXPECT_EQ(own.newest_place(), -1);
}

}  // namespace
}  // namespace zanbo
