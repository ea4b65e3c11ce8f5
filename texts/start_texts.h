#pragma once
// What the game says on its outputs as it starts: the command line's help and errors, the data
// folder, the limits it cannot start under, and a session bus that does not answer. UTF-8, each
// text once; %1, %2 … as QString::arg fills them in.
namespace zanbo::texts {

// --help (%1 the program's name, %2 the data folder), and an argument it does not know.
inline constexpr const char* command_line_help =
    "Использование: %1 [параметры]\n"
    "Игра Zanbo: ряды из пяти шаров одного цвета на поле 9 × 9.\n\n"
    "Параметры:\n"
    "  -h, --help       показать эти параметры и выйти\n"
    "  -v, --version    показать версию и выйти\n"
    "  --data-folder    хранить таблицу победителей и настройки в %2,\n"
    "                   а не в рабочей папке\n"
    "  --marks          метить шары каждого цвета своим знаком,\n"
    "                   чтобы цвета различались и без оттенка\n";
// The data folder as --help names it where no home says where it is.
inline constexpr const char* data_folder_in_help = "~/.local/share/winzanbo";
// %1 the program's name, %2 what is wrong (one of the two below), %3 the argument.
inline constexpr const char* wrong_argument = "%1: %2 «%3»\nПодробнее: %1 --help\n";
inline constexpr const char* unknown_option = "неизвестный параметр";
inline constexpr const char* stray_argument = "лишний аргумент";

// --data-folder that cannot be followed: %1 the folder (or the home), %2 where the files stay.
inline constexpr const char* data_folder_unusable = "winzanbo: папка %1 недоступна; файлы игры остаются в %2\n";
inline constexpr const char* no_home = "winzanbo: домашняя папка «%1» не найдена; файлы игры остаются в %2\n";

// Limits a start cannot run under: %1 the limit as `ulimit` gives it, %2 what the game needs.
inline constexpr const char* stack_too_small = "winzanbo: стек слишком мал (ulimit -s %1); игре нужно не меньше %2 КиБ\n";
inline constexpr const char* too_few_descriptors =
    "winzanbo: слишком мало файловых дескрипторов (ulimit -n %1); игре нужно не меньше %2\n";
inline constexpr const char* too_few_processes =
    "winzanbo: слишком мало процессов (ulimit -u %1); игре нужно не меньше %2 потоков\n";
inline constexpr const char* too_little_memory =
    "winzanbo: слишком мало памяти (ulimit -v %1); игре нужно не меньше %2 КиБ\n";
// A thread the game cannot run without could not be made: %1 how many threads it needs.
inline constexpr const char* no_thread = "winzanbo: система не даёт создать поток (ulimit -u, ulimit -v); игре нужно %1 потока\n";

// A session bus that does not answer in time: accessibility is off for this run.
inline constexpr const char* bus_silent =
    "winzanbo: шина сеанса D-Bus не отвечает; специальные возможности выключены, игра идёт без них\n";

}  // namespace zanbo::texts
