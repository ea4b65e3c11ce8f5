// Creates the application and the main window, nothing else.
#include <QApplication>

#include "window/form/zanbo_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("winzanbo"));
  QApplication::setApplicationVersion(QStringLiteral("2.5"));
  QGuiApplication::setDesktopFileName(QStringLiteral("winzanbo"));
  zanbo::zanbo_form form;
  QObject::connect(&form, &zanbo::zanbo_form::unloaded, &app, [] { QCoreApplication::exit(0); });
  form.show();
  return QApplication::exec();
}
