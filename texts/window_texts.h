#pragma once
// What the game's windows say: the main window, its menus, the about box and the two dialogs of a
// game's end. UTF-8, each text once; "&" marks a menu item's access letter.
namespace zanbo::texts {

// The main window's caption and the about box's first line.
inline constexpr const char* program_title = "Игра Zanbo для Windows 95";

// The main window's captions, and the names a screen reader gives the two scores.
inline constexpr const char* next_caption = "Следующие:";
inline constexpr const char* player_caption = "Игрок";
inline constexpr const char* winner_caption = "Победитель";
inline constexpr const char* player_score_name = "Игрок: %1";
inline constexpr const char* winner_score_name = "Победитель: %1";

// The menu bar: the three menus' titles, then each menu's items by their index ("-" a separator).
inline constexpr const char* up_menu_captions[] = {"&Игра", "&Параметры", "&Справка"};
inline constexpr const char* game_menu_captions[] = {"&Новая", "&Закончить", "&Отменить ход", "-", "&Выход"};
inline constexpr const char* param_menu_captions[] = {"&Звук", "&Показать следующие", "-", "&Таблица победителей"};
inline constexpr const char* help_menu_captions[] = {"&О программе", "&Файл справки"};

// The about box: its caption, the facts after the title, its two buttons.
inline constexpr const char* about_caption = "О программе";
inline constexpr const char* about_version = "версия %1";
inline constexpr const char* about_licence = "Лицензия MIT";
inline constexpr const char* about_year = "2026 год";
inline constexpr const char* about_made_with = "C++ и Qt %1";
inline constexpr const char* about_help_key = "Справка: клавиша F1";
inline constexpr const char* ok_button = "OK";
inline constexpr const char* help_button = "Справка";

// The name dialog and the table dialog.
inline constexpr const char* name_caption = "Введите имя игрока";
inline constexpr const char* name_box_name = "Имя игрока";
inline constexpr const char* table_caption = "Таблица победителей";
// Below the table's button while this game's entry is not in the file: why, and when it will be.
inline constexpr const char* entry_waits = "Запись ещё не сохранена: %1.";
inline constexpr const char* entry_waits_for_the_lock = "Она будет сохранена, как только таблица освободится.";
inline constexpr const char* entry_waits_for_the_exit = "Игра попробует сохранить её снова при выходе.";

// The message box of a score that earns no place.
inline constexpr const char* game_over_text = "Вы не попали в таблицу победителей.";
inline constexpr const char* game_over_title = "Игра окончена";

}  // namespace zanbo::texts
