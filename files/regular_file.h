#pragma once
// Opening the game's files so that only regular files are ever read. A FIFO, a device, a directory or a
// socket under a file's name counts as a file that cannot be read: it is never opened, the open never
// blocks (O_NONBLOCK), and the descriptor is kept only when fstat says it is a regular file. The name
// is looked up hop by hop (path_walk), so a link the kernel's rule would not follow is not read through.
#include <sys/stat.h>

#include <QByteArray>
#include <QString>

#include "files/file_descriptor.h"

namespace zanbo {

// `path` opened with `flags` (O_RDONLY, O_RDWR | O_CREAT, O_WRONLY, ...) when it is a regular file;
// else nothing, with errno set (EINVAL for a file of another kind, EACCES for a link that may not be
// followed). With O_CREAT a missing file is made, where a link of the player's leads too. `info` gets
// its fstat.
file_descriptor open_regular(const QString& path, int flags, struct stat* info = nullptr);

// What a read of up to `max` bytes from `fd`'s position gave: all of them, or fewer at the end of the
// file or at a read error (then `failed`, and `bytes` holds what came before it).
struct read_result {
  QByteArray bytes;
  bool failed = false;
};
read_result read_up_to(int fd, qint64 max);

// Writes all of `bytes` at `fd`'s position, or at `offset` when it is 0 or more; false (errno set) at
// the first error, a short write that cannot go on included.
bool write_all(int fd, const char* bytes, qint64 size, qint64 offset = -1);

// The path as the system takes it.
QByteArray native_path(const QString& path);

}  // namespace zanbo
