#pragma once
// What a screen reader is told: the board and its cells, each turn's news, the answers of the board's
// overview keys, and the winners' table read aloud. UTF-8, each text once; the colours' names are in
// pictures/colour_table.h.
namespace zanbo::texts {

// A noun in its three Russian forms after a number: 1 шар, 2 шара, 5 шаров.
struct noun_forms {
  const char* one;
  const char* few;
  const char* many;
};
inline constexpr noun_forms balls_noun{"шар", "шара", "шаров"};
inline constexpr noun_forms points_noun{"очко", "очка", "очков"};
inline constexpr noun_forms rows_noun{"ряд", "ряда", "рядов"};
inline constexpr noun_forms columns_noun{"столбец", "столбца", "столбцов"};

// The board, its notice and its cells.
inline constexpr const char* board_name = "Поле";
inline constexpr const char* notice_bar_name = "Ход";
inline constexpr const char* row_name = "ряд %1";
inline constexpr const char* column_name = "столбец %1";
inline constexpr const char* cell_place = "ряд %1, столбец %2";
inline constexpr const char* placed = "%1: %2";  // a place and what stands there
inline constexpr const char* ball = "%1 шар";    // a colour's ball
inline constexpr const char* empty = "пусто";
inline constexpr const char* selected = ", выбран";
inline constexpr const char* next_slot = "Следующий %1: %2";
inline constexpr const char* next_balls = "Следующие: %1";  // the three announced colours

// A turn's news.
inline constexpr const char* new_game = "Новая игра.";
inline constexpr const char* undone = "Ход отменён.";
inline constexpr const char* undo_refused = "Отменить нельзя.";
inline constexpr const char* no_path = "Пути нет.";
inline constexpr const char* new_balls = "Новые шары: %1.";
inline constexpr const char* balls_of_new_game = "Шары: %1.";
inline constexpr const char* removed = "Убрано %1";
inline constexpr const char* removed_points = ", +%1";
inline constexpr const char* removed_where = "%1: %2.";
inline constexpr const char* run_across = "ряд %1, столбцы %2–%3";
inline constexpr const char* run_down = "столбец %1, ряды %2–%3";
inline constexpr const char* run_diagonal = "диагональ от ряда %1, столбца %2 до ряда %3, столбца %4";
inline constexpr const char* and_also = " и ";
inline constexpr const char* score = "Счёт: %1.";
inline constexpr const char* game_over = "Игра окончена. Счёт: %1.";
inline constexpr const char* your_place = "Ваше место: %1.";

// The overview keys' answers.
inline constexpr const char* row_reading = "Ряд %1: %2.";
inline constexpr const char* column_reading = "Столбец %1: %2.";
inline constexpr const char* run_of = "%1 %2";  // a kind of cell and how many stand together
inline constexpr const char* balls_of_colour = "%1: %2.";
inline constexpr const char* empty_cells = "Пусто: %1.";
inline constexpr const char* none_of_colour = "%1 шаров нет.";
inline constexpr const char* no_empty_cells = "Пустых клеток нет.";

// The board's keys, as its description for a screen reader lists them.
inline constexpr const char* board_keys = "Стрелки — курсор, пробел — щелчок по клетке. 1–7 — следующий шар цвета: %1; "
                                          "0 — следующая пустая клетка. %2.";
inline constexpr const char* key_does = "%1 — %2";
inline constexpr const char* row_key = "ряд курсора";
inline constexpr const char* column_key = "его столбец";
inline constexpr const char* board_key = "все шары по цветам";
inline constexpr const char* score_key = "счёт и следующие шары";

// The winners' table read aloud, one place at a time; empty places in a run are read as one.
inline constexpr const char* place_row = "Место %1: %2";
inline constexpr const char* empty_places = "Места %1–%2: пусто";
inline constexpr const char* yours = ", ваше место";

}  // namespace zanbo::texts
