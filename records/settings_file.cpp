#include "records/settings_file.h"

#include <fcntl.h>

#include "files/regular_file.h"
#include "records/whole_file.h"

namespace zanbo {

settings read_settings(const QString& path) {
  file_descriptor fd = open_regular(path, O_RDONLY);
  if (!fd.is_open()) return {};
  // What was read before a read error still counts.
  return parse_settings(read_up_to(fd.get(), settings_read_bytes).bytes);
}

bool write_settings(const QString& path, bool sound_on, bool show_next, int x_twips, int y_twips) {
  return write_whole_file(path, settings_bytes(sound_on, show_next, x_twips, y_twips));
}

}  // namespace zanbo
