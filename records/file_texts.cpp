/*
 * Turns the outcome of a failed write into a short Russian phrase. A refusal is worded by its own
 * kind; without one, the errno decides.
 */
#include "records/file_texts.h"

#include <cerrno>
#include <cstring>

namespace zanbo {

QByteArray failure_text(const write_outcome& outcome) {
  switch (outcome.refusal) {
    case file_refusal::foreign_link: return "ссылку в общей папке оставил другой пользователь";
    case file_refusal::foreign_target: return "ссылка ведёт не к обычному файлу этого пользователя";
    case file_refusal::not_regular: return "это не обычный файл";
    case file_refusal::read_only: return "файл только для чтения";
    case file_refusal::none: break;
  }
  // Reached with refusal none, when the errno is the only cause left to tell.
  return error_text(outcome.error);
}

QByteArray error_text(int error) {
  switch (error) {
    case ENOSPC: return "на диске нет места";
    case EDQUOT: return "превышена дисковая квота";
    case EFBIG: return "превышен предельный размер файла";
    // Both permission errors share one phrase, as do a missing folder and a path part that is no
    // folder.
    case EACCES:
    case EPERM: return "нет прав на запись";
    case EROFS: return "файловая система только для чтения";
    case EIO: return "ошибка ввода-вывода";
    case ENOENT:
    case ENOTDIR: return "нет такой папки";
    case ELOOP: return "слишком длинная цепочка ссылок";
    case EAGAIN: return "файл подменили во время записи";
    // An errno without a phrase keeps its number and the system's text: on Linux, 22 gives "ошибка
    // 22 (Invalid argument)" in the C locale.
    default: return "ошибка " + QByteArray::number(error) + " (" + std::strerror(error) + ")";
  }
}

}  // namespace zanbo
