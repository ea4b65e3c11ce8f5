#include "common/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace zanbo {

bool install_qt_russian(QTranslator& texts) {
  // qtbase alone holds the widgets' texts; QTranslator maps the file rather than reading it.
  if (!texts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  return QCoreApplication::installTranslator(&texts);
}

}  // namespace zanbo
