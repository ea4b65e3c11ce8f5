#pragma once
// Reading the small files under tests/fixtures/records.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace zanbo::test {

inline QString fixture_path(const char* name) {
  return QStringLiteral(ZANBO_RECORD_FIXTURES "/") + QString::fromLatin1(name);
}

inline QByteArray fixture(const char* name) {
  QFile file(fixture_path(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline QByteArray file_bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline bool put_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace zanbo::test
