#include "records/table_file.h"

#include <fcntl.h>

#include <cerrno>

#include "files/regular_file.h"
#include "records/file_save.h"
#include "records/table_format.h"

namespace zanbo {

namespace {

void clear_from(winners_table& table, int k) {
  for (; k < table_places; ++k) {
    assign_name(table.winners[k], QString());
    table.winners[k].points = 0;
  }
  table.winners_dirty = true;
}

// Reads records until the end of the file or the first error; the index of the failing record, or -1.
int read_records(int fd, winners_list& winners) {
  for (int k = 0; k < table_places; ++k) {
    const read_result r = read_up_to(fd, record_bytes);
    if (r.failed) return k;
    // At the end the rest stays never filled.
    if (r.bytes.isEmpty()) return -1;
    winners[k] = parse_record(r.bytes);
  }
  return -1;
}

}  // namespace

winners_table load_winners(const QString& path) {
  winners_table table;
  // Read and write, creating the file when missing; a file we may only read still shows its scores.
  file_descriptor fd = open_regular(path, O_RDWR | O_CREAT);
  if (!fd.is_open()) fd = open_regular(path, O_RDONLY);
  if (!fd.is_open()) {
    clear_from(table, 0);
    return table;
  }
  const int failed = read_records(fd.get(), table.winners);
  if (failed >= 0) clear_from(table, failed);
  return table;
}

table_read reread_winners(const QString& path) {
  table_read now;
  file_descriptor fd = open_regular(path, O_RDONLY);
  if (!fd.is_open()) {
    now.error = errno;
    now.outcome = errno == ENOENT ? table_read::missing : table_read::unreadable;
    return now;
  }
  const bool whole = read_records(fd.get(), now.winners) < 0;
  now.error = whole ? 0 : errno;
  now.outcome = whole ? table_read::whole : table_read::unreadable;
  return now;
}

bool save_winners(const QString& path, const winners_table& table) {
  if (!table.winners_dirty) return false;
  // The bytes after the table belong to whoever put them there: they stay where they are.
  return save_file(path, table_bytes(table), old_tail::keep);
}

}  // namespace zanbo
