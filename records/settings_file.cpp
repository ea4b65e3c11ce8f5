#include "records/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <utility>

#include "files/path_walk.h"
#include "files/regular_file.h"
#include "records/file_save.h"
#include "records/save_report.h"
#include "texts/file_texts.h"

namespace zanbo {

namespace {

using file_id = std::pair<dev_t, ino_t>;

// Settings files that stood there but could not be read: the player's rows in them are not ours to
// replace with defaults. Another file put under the name later may be written.
std::set<file_id>& unread_files() {
  static std::set<file_id> files;
  return files;
}

std::optional<file_id> id_of(const QString& path) {
  const walked_name w = walk_name(path);
  if (!w.found) return std::nullopt;
  return file_id{w.found->st_dev, w.found->st_ino};
}

void remember_unread(const QString& path) {
  if (const std::optional<file_id> id = id_of(path)) unread_files().insert(*id);
}

}  // namespace

settings read_settings(const QString& path) {
  file_descriptor fd = open_regular(path, O_RDONLY);
  if (!fd.is_open()) {
    // A FIFO or a device is never written over anyway; a file that could not be opened is kept.
    if (errno != ENOENT && errno != EINVAL) remember_unread(path);
    return {};
  }
  const read_result start = read_up_to(fd.get(), settings_read_bytes);
  if (start.failed) remember_unread(path);
  // What was read before a read error still counts.
  return parse_settings(start.bytes);
}

bool write_settings(const QString& path, bool sound_on, bool show_next, int x_twips, int y_twips) {
  const std::optional<file_id> id = id_of(path);
  if (id && unread_files().count(*id) != 0) {
    report_not_saved(path, texts::unread_at_start);
    return false;
  }
  return save_file(path, settings_bytes(sound_on, show_next, x_twips, y_twips));
}

}  // namespace zanbo
