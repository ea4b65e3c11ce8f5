#pragma once
// Writing a file whole: a temporary file beside it, every byte written, checked and synced, then an
// atomic rename over it, so that a crash or a full disk leaves either the old file or the new one,
// never a torn one. Where the folder refuses a new file or the rename (another player's file in a
// shared sticky folder), the file is written in place instead, whole and synced; and where the old
// file's bytes past the new ones are kept, only the new bytes are written over its start, so a save
// costs the same whatever the file's size. What is never written: a name that stands for anything
// but a regular file, a file this user may not write (its owner made it read-only to keep it), and a
// link that the kernel's protected_symlinks would not follow (in a sticky folder anyone may write,
// only a link of this user's or of the folder's owner is followed), or one that leads anywhere but
// to a regular file of this user's.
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

// A new file `to` holding the first `max` bytes of the regular file `from`, made only where no file of
// that name stands (a link included); false when it was not made.
bool copy_file_start(const QString& from, const QString& to, qint64 max);

// False for a link the kernel's protected_symlinks would not follow: in a sticky folder that anyone
// may write, one that neither this user nor the folder's owner made. Such a link is neither read nor
// written through (the kernel of this machine may not be set to refuse it itself).
bool link_may_be_followed(const QString& path);

// Why a file operation failed, in the player's words.
QByteArray error_text(int error);

}  // namespace zanbo
