#include "files/path_walk.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <QFile>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <utility>

#include "files/link_rule.h"

namespace zanbo {

namespace {

// The names still to walk, the next one last.
using pending_names = QList<QByteArray>;

void push_names(pending_names& pending, const QByteArray& path) {
  const QList<QByteArray> names = path.split('/');
  for (qsizetype k = names.size() - 1; k >= 0; --k) {
    if (!names[k].isEmpty() && names[k] != ".") pending.push_back(names[k]);
  }
}

// A link's text; null (errno set) when it cannot be read.
QByteArray read_link(int folder, const QByteArray& name) {
  QByteArray target(PATH_MAX, Qt::Uninitialized);
  const ssize_t n = ::readlinkat(folder, name.constData(), target.data(), static_cast<size_t>(target.size()));
  if (n < 0) return {};
  if (n >= target.size()) {
    errno = ENAMETOOLONG;
    return {};
  }
  target.truncate(n);
  return target;
}

// Where the walk stands: the folder reached, and its path without links.
class walk_position {
 public:
  bool start_at(bool root) {
    folder_ = open_folder(AT_FDCWD, root ? "/" : ".");
    where_ = root ? QByteArray("/") : working_folder();
    return folder_.is_open();
  }
  bool step_into(const QByteArray& name) {
    file_descriptor next = open_folder(folder_.get(), name.constData());
    if (!next.is_open()) return false;
    folder_ = std::move(next);
    if (name == "..") {
      if (!where_.isEmpty()) where_.truncate(std::max<qsizetype>(where_.lastIndexOf('/'), 1));
    } else {
      where_ = joined(where_, name);
    }
    return true;
  }
  int folder() const { return folder_.get(); }
  walked_name finish(walked_name w, const QByteArray& name, const std::optional<struct stat>& found) {
    w.real_path = name == "." ? where_ : joined(where_, name);
    w.folder = std::move(folder_);
    w.name = name;
    w.found = found;
    return w;
  }

 private:
  static file_descriptor open_folder(int at, const char* name) {
    return file_descriptor(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  // Empty while the path is not known (a working folder that getcwd cannot name).
  static QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    if (folder.isEmpty()) return {};
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
  }
  static QByteArray working_folder() {
    char here[PATH_MAX];
    return ::getcwd(here, sizeof here) != nullptr ? QByteArray(here) : QByteArray();
  }

  file_descriptor folder_;
  QByteArray where_;
};

// Takes the link `name` in the walk's folder, when the kernel's rule lets it be followed: its text
// goes in front of the names still to walk.
bool follow_link(walk_position& at, const QByteArray& name, const struct stat& link, pending_names& pending,
                 int& links, walked_name& w) {
  struct stat folder {};
  if (::fstat(at.folder(), &folder) != 0) return false;
  if (!link_may_be_followed(folder, link, ::geteuid())) {
    w.refused_link = true;
    errno = EACCES;
    return false;
  }
  if (++links > max_links) {
    errno = ELOOP;
    return false;
  }
  const QByteArray target = read_link(at.folder(), name);
  if (target.isNull()) return false;
  if (target.isEmpty()) {
    errno = ENOENT;
    return false;
  }
  if (target.startsWith('/') && !at.start_at(true)) return false;
  push_names(pending, target);
  w.through_link = true;
  return true;
}

}  // namespace

walked_name walk_name(const QString& path, last_link last) {
  walked_name w;
  const QByteArray native = QFile::encodeName(path);
  if (native.isEmpty()) {
    errno = ENOENT;
    return w;
  }
  walk_position at;
  if (!at.start_at(native.startsWith('/'))) return w;
  pending_names pending;
  push_names(pending, native);
  int links = 0;
  while (!pending.isEmpty()) {
    const QByteArray name = pending.takeLast();
    if (name == "..") {
      if (!at.step_into(name)) return w;
      continue;
    }
    const bool is_last = pending.isEmpty();
    struct stat st {};
    if (::fstatat(at.folder(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT && is_last) return at.finish(std::move(w), name, std::nullopt);
      return w;
    }
    if (S_ISLNK(st.st_mode) && !(is_last && last == last_link::keep)) {
      if (!follow_link(at, name, st, pending, links, w)) return w;
      continue;
    }
    if (is_last) return at.finish(std::move(w), name, st);
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return w;
    }
    if (!at.step_into(name)) return w;
  }
  // The path names a folder of its own ("/", "a/.."): that folder is what stands there.
  struct stat st {};
  if (::fstat(at.folder(), &st) != 0) return w;
  return at.finish(std::move(w), ".", st);
}

QString real_path(const QString& path) {
  const walked_name w = walk_name(path);
  return w.folder.is_open() && w.found ? QFile::decodeName(w.real_path) : QString();
}

}  // namespace zanbo
