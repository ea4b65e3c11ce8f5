// Creates the application and the main window, nothing else.
#include <QApplication>

#include "window/app/launch_options.h"
#include "window/form/session_end.h"
#include "window/form/zanbo_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("winzanbo"));
  QApplication::setApplicationVersion(QStringLiteral("2.5"));
  QGuiApplication::setDesktopFileName(QStringLiteral("winzanbo"));
  // The command line may move the working directory, so it comes before anything is read.
  if (const auto code = zanbo::apply_launch_options(QCoreApplication::arguments())) return *code;
  zanbo::zanbo_form form;
  QObject::connect(&form, &zanbo::zanbo_form::unloaded, &app, [] { QCoreApplication::exit(0); });
  zanbo::close_on_session_end(&form);
  form.show();
  return QApplication::exec();
}
