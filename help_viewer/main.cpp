// The help viewer, a program of its own: the game starts it with the document's name and the folders
// to look in, in order, and never waits for it.
//   winzanbo-help NAME FOLDER...
#include <QApplication>
#include <QTranslator>
#include <cstdio>

#include "help_viewer/help_window.h"
#include "common/desktop_name.h"
#include "common/qt_texts.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The game's own class and desktop entry, so that a dock shows the help window beside the game's.
  QApplication::setApplicationName(QString::fromLatin1(zanbo::desktop_name));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(zanbo::desktop_name));
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 3) {
    std::fputs("usage: winzanbo-help NAME FOLDER...\n", stderr);
    return 2;
  }
  QTranslator texts;
  zanbo::install_qt_russian(texts);  // the text view's context menu
  zanbo::help_window window;
  window.open(arguments[1], arguments.mid(2));
  window.show();
  window.raise();
  window.activateWindow();
  return app.exec();
}
