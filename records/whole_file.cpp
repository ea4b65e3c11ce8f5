#include "records/whole_file.h"

#include <QSaveFile>

namespace zanbo {

bool write_whole_file(const QString& path, const QByteArray& bytes, void (*before_commit)()) {
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  if (before_commit) before_commit();
  return file.commit();
}

}  // namespace zanbo
