#include "records/settings_file.h"

#include <QFile>

#include "records/whole_file.h"

namespace zanbo {

settings read_settings(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Every item up to the end of the file counts, however long it is: a mapping lets the parser walk a
  // file of any size, where reading it whole would need its size in memory.
  if (file.size() > 0) {
    if (const uchar* p = file.map(0, file.size()))
      return parse_settings(QByteArrayView(p, file.size()));
  }
  // What was read before a read error still counts.
  return parse_settings(file.readAll());
}

bool write_settings(const QString& path, bool sound_on, bool show_next, int x_twips, int y_twips) {
  return write_whole_file(path, settings_bytes(sound_on, show_next, x_twips, y_twips));
}

}  // namespace zanbo
