#pragma once
// Writing a file whole: a temporary file beside it, every byte written, checked and synced, then an
// atomic rename over it, so that a crash or a full disk leaves either the old file or the new one,
// never a torn one. A folder that refuses a temporary file while the file itself may be written gets
// the file written in place instead, whole and synced. A name that stands for anything but a regular
// file (a directory, a FIFO, a device) is never replaced. A link is kept, and its target written.
#include <QByteArray>
#include <QString>

namespace zanbo {

// What becomes of the old file's bytes beyond the new ones: dropped (the file is replaced) or kept,
// after the new bytes, as they were.
enum class old_tail { drop, keep };

// False when anything failed; the old file is then untouched, and the first failure for each path
// is said once on stderr. `before_commit`, when given, runs after the temporary file is complete and
// before the rename (tests use it to stop there).
bool write_whole_file(const QString& path, const QByteArray& bytes, old_tail tail = old_tail::drop,
                      void (*before_commit)() = nullptr);

}  // namespace zanbo
