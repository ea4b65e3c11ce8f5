/*
 * Finding and reading are separate steps: a search or a link first yields a canonical path, and
 * the reader checks type and size again on the opened descriptor.
 */
#include "help_viewer/help_files.h"

#include <fcntl.h>

#include <QDir>
#include <QFileInfo>

#include <utility>

#include "files/path_walk.h"
#include "files/regular_file.h"

namespace zanbo {

QString file_in_folder(const QString& path, const QString& folder, qint64 cap) {
  const QString real = real_path(path);
  if (folder.isEmpty() || real.isEmpty()) return {};
  const QFileInfo resolved(real);
  // The parent must equal `folder` exactly, so a file in a subfolder is turned away too.
  if (resolved.absolutePath() != folder || !resolved.isFile() || resolved.size() > cap) return {};
  return real;
}

std::optional<QByteArray> capped_bytes(const QString& real, qint64 cap) {
  struct stat st {};
  const file_descriptor fd = open_regular(real, O_RDONLY, &st);
  if (!fd.is_open() || st.st_size > cap) return std::nullopt;
  // One byte over the cap reveals a file that grew after the size check: with a cap of 100,
  // getting 101 bytes refuses it.
  read_result r = read_up_to(fd.get(), cap + 1);
  if (r.failed || r.bytes.size() > cap) return std::nullopt;
  return std::move(r.bytes);
}

QString find_help_file(const QString& name, const QStringList& dirs) {
  if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
  for (const QString& dir : dirs) {
    const QString folder = real_path(dir);
    if (folder.isEmpty()) continue;
    const QString real = file_in_folder(QDir(folder).filePath(name), folder, help_page_bytes);
    if (!real.isEmpty() && QFileInfo(real).isReadable()) return real;
  }
  return {};
}

}  // namespace zanbo
