#pragma once
// Why the game plays silent, said once on the error output: libpulse's own texts are English unless
// the sound server's translations happen to be installed.
namespace zanbo::texts {

// The line, with the program's name and the reason.
inline constexpr const char* silent_game = "%1: нет звукового сервера (%2); игра идёт без звука\n";

// The reasons: libpulse's common error codes, then our own.
inline constexpr const char* connection_refused = "в соединении отказано";
inline constexpr const char* access_denied = "доступ запрещён";
inline constexpr const char* invalid_server = "неверный адрес сервера";
inline constexpr const char* server_timeout = "сервер не ответил вовремя";
inline constexpr const char* connection_closed = "сервер закрыл соединение";
inline constexpr const char* no_output_device = "нет устройства вывода";
inline constexpr const char* libpulse_error = "ошибка libpulse %1";
inline constexpr const char* loop_not_glib = "цикл событий программы не GLib";
inline constexpr const char* libpulse_missing = "библиотека libpulse не найдена";
inline constexpr const char* stream_closed = "сервер закрыл поток";

}  // namespace zanbo::texts
