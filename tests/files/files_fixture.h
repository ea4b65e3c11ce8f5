#pragma once
// A fresh folder for each test of the file policy, and the few calls the tests lay files out with.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zanbo::test {

inline QByteArray bytes_of(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray native(const QString& path) { return QFile::encodeName(path); }

// A link at `name` whose text is `target`, owned by `owner` when given (root only).
inline bool make_link(const QString& target, const QString& name, uid_t owner = static_cast<uid_t>(-1)) {
  if (::symlink(native(target).constData(), native(name).constData()) != 0) return false;
  return owner == static_cast<uid_t>(-1) || ::lchown(native(name).constData(), owner, owner) == 0;
}

// A link's text as written; null when `name` is no link.
inline QByteArray link_text(const QString& name) {
  char text[4096];
  const ssize_t n = ::readlink(native(name).constData(), text, sizeof text);
  return n < 0 ? QByteArray() : QByteArray(text, static_cast<qsizetype>(n));
}

// Every name in `folder`, hidden ones included.
inline QStringList names_in(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class files_fixture : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  bool folder(const QString& name, mode_t mode = 0755, uid_t owner = static_cast<uid_t>(-1)) {
    const QByteArray p = native(path(name));
    if (::mkdir(p.constData(), 0700) != 0) return false;
    if (owner != static_cast<uid_t>(-1) && ::chown(p.constData(), owner, owner) != 0) return false;
    return ::chmod(p.constData(), mode) == 0;
  }
  QTemporaryDir dir_;
};

// Other users, for the cases where a link or a folder is someone else's: only root can make them.
constexpr uid_t other_user = 65533, teammate = 65532;

}  // namespace zanbo::test
