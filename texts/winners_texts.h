#pragma once
// What the winners' table says of an entry it could not save yet: why (in the table dialog and on
// stderr), and the line at exit for each entry left unsaved. UTF-8, each text once.
namespace zanbo::texts {

// Why an entry waits.
inline constexpr const char* table_held = "таблицу держит другая игра";
inline constexpr const char* table_not_lockable = "таблицу не удалось запереть: %1";
inline constexpr const char* table_not_read = "файл таблицы не прочитан: %1";
inline constexpr const char* table_not_read_whole = "файл таблицы не прочитан целиком";
inline constexpr const char* table_not_written = "запись не удалась";

// At exit, one line for each entry not saved: the table file, why, the entry's name and points.
inline constexpr const char* entry_not_saved =
    "winzanbo: новая запись таблицы победителей не сохранена в %1: %2 (имя «%3», результат %4)\n";

}  // namespace zanbo::texts
