#pragma once
// Reading the small files under tests/fixtures/records.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>

namespace zanbo::test {

// ZANBO_RECORD_FIXTURES in the environment names a copy of the folder (a run as another user).
inline QString fixture_path(const char* name) {
  const char* copy = std::getenv("ZANBO_RECORD_FIXTURES");
  const QString folder = copy != nullptr ? QString::fromLocal8Bit(copy) : QStringLiteral(ZANBO_RECORD_FIXTURES);
  return folder + QLatin1Char('/') + QString::fromLatin1(name);
}

// ZANBO_GAME_ENDS_HELPER in the environment names a copy of the game-end helper (a run as another user).
inline QString game_ends_helper() {
  const char* copy = std::getenv("ZANBO_GAME_ENDS_HELPER");
  return copy != nullptr ? QString::fromLocal8Bit(copy) : QStringLiteral(ZANBO_GAME_ENDS_HELPER);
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
