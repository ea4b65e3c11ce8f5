#pragma once
// What the game says on stderr about its two files: why one was not saved. UTF-8, each text once.
namespace zanbo::texts {

// "winzanbo: PATH не сохранён: WHY" (printf's %s for the path and the cause).
inline constexpr const char* file_not_saved = "winzanbo: %s не сохранён: %s\n";

// Why a write was refused before any byte was written.
inline constexpr const char* foreign_link = "ссылку в общей папке оставил другой пользователь";
inline constexpr const char* foreign_target = "ссылка ведёт не к обычному файлу этого пользователя";
inline constexpr const char* not_a_regular_file = "это не обычный файл";
inline constexpr const char* read_only_file = "файл только для чтения";
// A settings file that stood there at start-up but could not be read: its rows are not replaced.
inline constexpr const char* unread_at_start = "при запуске его не удалось прочитать";

// Why a system call failed, by its errno.
inline constexpr const char* no_space = "на диске нет места";
inline constexpr const char* over_quota = "превышена дисковая квота";
inline constexpr const char* over_size_limit = "превышен предельный размер файла";
inline constexpr const char* no_write_permission = "нет прав на запись";
inline constexpr const char* read_only_file_system = "файловая система только для чтения";
inline constexpr const char* input_output_error = "ошибка ввода-вывода";
inline constexpr const char* no_such_folder = "нет такой папки";
inline constexpr const char* too_many_links = "слишком длинная цепочка ссылок";
inline constexpr const char* swapped_while_written = "файл подменили во время записи";
inline constexpr const char* no_descriptor = "не осталось свободных дескрипторов файлов (ulimit -n)";
// Any other errno: its number, then the system's own words for it.
inline constexpr const char* other_error = "ошибка %1 (%2)";

}  // namespace zanbo::texts
