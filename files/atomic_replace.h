#pragma once
// A file replaced whole: a temporary file beside it, every byte written, checked and synced, then an
// atomic rename over the name, so that a crash or a full disk leaves either the old file or the new
// one, never a torn one. The old file's mode (and group, and for root its owner) carries over.
#include <sys/stat.h>

#include <QByteArray>
#include <optional>

#include "files/path_walk.h"

namespace zanbo {

// What the replace gave: done, or failed (errno set) with `no_new_file` when the folder would not
// take the temporary file at all (a caller may still write the old file in place then).
struct replace_result {
  bool done = false;
  bool no_new_file = false;
};

// `old` is the file now under the name, nothing when there is none. `before_commit`, when given, runs
// after the temporary file is complete and before the rename (tests use it to stop there).
replace_result replace_file(const folder_entry& target, const QByteArray& bytes, const std::optional<struct stat>& old,
                            void (*before_commit)() = nullptr);

}  // namespace zanbo
