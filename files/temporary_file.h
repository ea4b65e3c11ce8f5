#pragma once
// The temporary file a new file is written into before it takes its name.
#include <sys/types.h>

#include <QByteArray>

#include "files/file_descriptor.h"
#include "files/path_walk.h"

namespace zanbo {

// A new file beside `target` that nobody sees yet: unnamed where the system allows it (so a kill
// leaves nothing behind), else under a fresh name given back in `name`.
file_descriptor make_temporary(const folder_entry& target, mode_t mode, QByteArray& name);

// Gives an unnamed temporary file a name beside `target`.
bool name_temporary(int fd, const folder_entry& target, QByteArray& name);

// Removes the temporary file's name again, if it has one; errno stays as it was.
void remove_temporary(const folder_entry& target, const QByteArray& name);

}  // namespace zanbo
