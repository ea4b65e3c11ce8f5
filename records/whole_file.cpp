#include "records/whole_file.h"

#include <QSaveFile>

namespace zanbo {

namespace {

bool write_through(const QString& path, const QByteArray& bytes, QIODevice* rest, void (*before_commit)()) {
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return false;
  bool ok = file.write(bytes) == bytes.size();
  while (ok && rest != nullptr && !rest->atEnd()) {
    const QByteArray piece = rest->read(1 << 20);
    ok = !piece.isEmpty() && file.write(piece) == piece.size();
  }
  if (!ok) {
    file.cancelWriting();
    return false;
  }
  if (before_commit) before_commit();
  return file.commit();
}

}  // namespace

bool write_whole_file(const QString& path, const QByteArray& bytes, void (*before_commit)()) {
  return write_through(path, bytes, nullptr, before_commit);
}

bool write_whole_file(const QString& path, const QByteArray& bytes, QIODevice& rest) {
  return write_through(path, bytes, &rest, nullptr);
}

}  // namespace zanbo
