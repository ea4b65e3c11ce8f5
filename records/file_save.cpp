/*
 * Hands the bytes to one whole-file write and, if that fails, words its outcome for the stderr
 * report.
 */
#include "records/file_save.h"

#include "files/whole_file.h"
#include "records/save_report.h"

namespace zanbo {

bool save_file(const QString& path, const QByteArray& bytes, old_tail tail) {
  const write_outcome outcome = write_whole_file(path, bytes, tail);
  if (!outcome.written) report_not_saved(path, failure_text(outcome));
  return outcome.written;
}

}  // namespace zanbo
