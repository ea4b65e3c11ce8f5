#pragma once
// Writing a file whole, or not at all. It is replaced (atomic_replace) where that can be done, and
// written in place (in_place_write) where the folder refuses a new file or the rename (another
// player's file in a shared sticky folder), or where the old file's bytes past the new ones are kept.
// The name is walked hop by hop, so the bytes go where the kernel would write them: through a link
// of the player's to the file it leads to (made in its folder when missing), the link left as it is.
// What is never written: a name that stands for anything but a regular file, a file this user may
// not write (its owner made it read-only to keep it), a link that the kernel's rule would not follow
// at any hop, and a link that leads to anything but a regular file of this user's.
#include <QByteArray>
#include <QString>

#include "files/old_tail.h"

namespace zanbo {

// Why a write was refused before any byte was written; `none` when a call failed (see `error`).
enum class file_refusal {
  none,
  foreign_link,    // a link the kernel's rule would not follow
  foreign_target,  // a link that leads to anything but a regular file of this user's
  not_regular,     // a directory, FIFO, device or socket under the name
  read_only,       // a file this user may not write
};

struct write_outcome {
  bool written = false;
  file_refusal refusal = file_refusal::none;
  int error = 0;  // errno of the call that failed, when nothing was refused
};

// The old file is untouched unless `written`. `before_commit`, when given, runs after a replacing
// file is complete and before the rename (tests use it to stop there).
write_outcome write_whole_file(const QString& path, const QByteArray& bytes, old_tail tail = old_tail::drop,
                               void (*before_commit)() = nullptr);

}  // namespace zanbo
