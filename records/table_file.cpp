#include "records/table_file.h"

#include <QFile>

#include "records/table_format.h"
#include "records/whole_file.h"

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
int read_records(QFile& file, winners_list& winners) {
  for (int k = 0; k < table_places; ++k) {
    const QByteArray bytes = file.read(record_bytes);
    // At the end the rest stays never filled.
    if (bytes.isEmpty()) return file.error() != QFileDevice::NoError ? k : -1;
    winners[k] = parse_record(bytes);
    if (bytes.size() < record_bytes) break;
  }
  return -1;
}

}  // namespace

winners_table load_winners(const QString& path) {
  winners_table table;
  QFile file(path);
  // Read and write, creating the file when missing; a file we may only read still shows its scores.
  if (!file.open(QIODevice::ReadWrite) && !(file.exists() && file.open(QIODevice::ReadOnly))) {
    clear_from(table, 0);
    return table;
  }
  const int failed = read_records(file, table.winners);
  if (failed >= 0) clear_from(table, failed);
  return table;
}

std::optional<winners_list> reread_winners(const QString& path) {
  QFile file(path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  winners_list winners{};
  if (read_records(file, winners) >= 0) return std::nullopt;
  return winners;
}

bool save_winners(const QString& path, const winners_table& table) {
  if (!table.winners_dirty) return false;
  const QByteArray bytes = table_bytes(table);
  QFile old(path);
  if (!old.exists()) return write_whole_file(path, bytes);
  // The bytes after the table belong to whoever put them there: carry them over, a piece at a time,
  // since a file of any size may stand there.
  if (!old.open(QIODevice::ReadOnly)) return false;
  if (old.size() <= table_bytes_size) {
    old.close();
    return write_whole_file(path, bytes);
  }
  if (!old.seek(table_bytes_size)) return false;
  return write_whole_file(path, bytes, old);
}

}  // namespace zanbo
