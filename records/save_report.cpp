/*
 * Words the cause of a failed save and prints it to stderr. failure_text looks at the refusal
 * first and falls back to error_text for the errno. report_not_saved takes finished words, so a
 * caller can also pass a cause that came from no write.
 */
#include "records/save_report.h"

#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/regular_file.h"
#include "texts/file_texts.h"

namespace zanbo {

QByteArray error_text(int error) {
  switch (error) {
    case ENOSPC: return texts::no_space;
    case EDQUOT: return texts::over_quota;
    case EFBIG: return texts::over_size_limit;
    case EACCES:
    case EPERM: return texts::no_write_permission;
    case EROFS: return texts::read_only_file_system;
    case EIO: return texts::input_output_error;
    case ENOENT:
    case ENOTDIR: return texts::no_such_folder;
    case ELOOP: return texts::too_many_links;
    case EAGAIN: return texts::swapped_while_written;
    case EMFILE:
    case ENFILE: return texts::no_descriptor;
    // The number goes in first because arg fills the lowest-numbered marker; strerror answers in
    // the locale's encoding, hence the way through QString to UTF-8.
    default: return QString::fromUtf8(texts::other_error).arg(error).arg(QString::fromLocal8Bit(std::strerror(error))).toUtf8();
  }
}

void report_not_saved(const QString& path, const QByteArray& why) {
  // Kept until the process ends and never cleared, so a cause stays quiet even after a successful
  // save in between.
  static QSet<QString> told;
  // A full disk and later an exceeded quota for one file make two keys, so both are printed.
  const QString key = QFileInfo(path).absoluteFilePath() + u'\n' + QString::fromUtf8(why);
  if (told.contains(key)) return;
  told.insert(key);
  // The text serves as the printf format, so it must take two strings, path before cause.
  std::fprintf(stderr, texts::file_not_saved, native_path(path).constData(), why.constData());
}

QByteArray failure_text(const write_outcome& outcome) {
  switch (outcome.refusal) {
    case file_refusal::foreign_link: return texts::foreign_link;
    case file_refusal::foreign_target: return texts::foreign_target;
    case file_refusal::not_regular: return texts::not_a_regular_file;
    case file_refusal::read_only: return texts::read_only_file;
    case file_refusal::none: break;
  }
  return error_text(outcome.error);
}

}  // namespace zanbo
