#pragma once
// A file rewritten where it stands, for where it cannot be replaced (a folder that takes no new file,
// another player's file in a shared sticky folder) and where its bytes past the new ones are kept
// without copying them: the new bytes over its start, synced, and with old_tail::drop cut after them.
#include <sys/stat.h>

#include <QByteArray>

#include "files/old_tail.h"
#include "files/path_walk.h"

namespace zanbo {

// False (errno set) when anything failed. `old` is the file that was judged: another one put under
// the name meanwhile is left alone (EAGAIN).
bool write_in_place(const folder_entry& target, const QByteArray& bytes, old_tail tail, const struct stat& old);

}  // namespace zanbo
