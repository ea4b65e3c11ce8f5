#include "records/save_report.h"

#include <QFileInfo>
#include <QSet>
#include <cstdio>

#include "files/regular_file.h"

namespace zanbo {

void report_not_saved(const QString& path, const QByteArray& why) {
  static QSet<QString> told;
  const QString key = QFileInfo(path).absoluteFilePath() + u'\n' + QString::fromUtf8(why);
  if (told.contains(key)) return;
  told.insert(key);
  std::fprintf(stderr, "winzanbo: %s не сохранён: %s\n", native_path(path).constData(), why.constData());
}

}  // namespace zanbo
