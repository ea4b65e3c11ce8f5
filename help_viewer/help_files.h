#pragma once
// Which files the help viewer may read: regular files of capped size standing right in the help
// document's own folder, after every link. The document may come from any folder the game is started
// in, so nothing else (other folders, FIFOs, devices, huge files) is ever opened.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zanbo {

// The most a page or a style sheet of the help may hold, and a picture file; a larger one is not shown.
constexpr qint64 help_page_bytes = 256 * 1024;
constexpr qint64 help_image_bytes = 4 * 1024 * 1024;

// `path` after every link, each judged by the kernel's rule, when that is a regular file of at most
// `cap` bytes standing right in `folder` (canonical); else empty. Only stat is asked here: nothing is
// opened.
QString file_in_folder(const QString& path, const QString& folder, qint64 cap);

// The bytes of a file that file_in_folder let through, read only when it is still a regular file of
// at most `cap` bytes once open; nothing otherwise.
std::optional<QByteArray> capped_bytes(const QString& real, qint64 cap);

// The first of `dirs` holding a file called `name` that can be shown: after links, a regular file in
// that same folder of at most help_page_bytes. Empty when none does.
QString find_help_file(const QString& name, const QStringList& dirs);

}  // namespace zanbo
