/*
 * Writes the copy to a temporary file beside the destination and hard-links it to the final name
 * only once it is synced and closed, so that name never shows half a copy.
 */
#include "files/file_start_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include "files/path_walk.h"
#include "files/regular_file.h"
#include "files/temporary_file.h"

namespace zanbo {

bool copy_file_start(const QString& from, const QString& to, qint64 max) {
  file_descriptor source = open_regular(from, O_RDONLY);
  if (!source.is_open()) return false;
  const read_result start = read_up_to(source.get(), max);
  if (start.failed) return false;
  const walked_name w = walk_name(to, last_link::keep);
  // With last_link::keep a dangling link counts as found too.
  if (!w.folder.is_open() || w.found) return false;
  const folder_entry target = w.entry();
  QByteArray name;
  file_descriptor fd = make_temporary(target, 0666, name);
  if (!fd.is_open()) return false;
  bool made = write_all(fd.get(), start.bytes.constData(), start.bytes.size()) && ::fsync(fd.get()) == 0 &&
              (!name.isEmpty() || name_temporary(fd.get(), target, name)) && fd.close();
  // linkat never replaces: a file that appeared under the name meanwhile stays.
  made = made && ::linkat(target.folder, name.constData(), target.folder, target.name.constData(), 0) == 0;
  // Needed after success as well: linkat added a second name, and only the temporary one goes.
  remove_temporary(target, name);
  return made;
}

}  // namespace zanbo
