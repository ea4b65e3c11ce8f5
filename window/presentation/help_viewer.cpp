#include "window/presentation/help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace zanbo {

QStringList help_search_dirs() {
  QStringList dirs{QDir::currentPath()};
  if (QCoreApplication::instance()) dirs << QCoreApplication::applicationDirPath();
#ifdef ZANBO_DATA_DIR
  dirs << QStringLiteral(ZANBO_DATA_DIR);
#endif
  return dirs;
}

QString find_help_file(const QString& name, const QStringList& dirs) {
  if (name.isEmpty()) return {};
  for (const QString& dir : dirs) {
    const QFileInfo info(QDir(dir), name);
    if (info.isFile() && info.isReadable()) return info.absoluteFilePath();
  }
  return {};
}

help_viewer::help_viewer(QWidget* parent) : QTextBrowser(parent) {
  setWindowFlag(Qt::Window);
  // Closing the game must end the program even while the help is still open.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("Справка: Игра Zanbo"));
  setOpenExternalLinks(true);
  resize(560, 620);
}

bool help_viewer::open(const QString& name, const QStringList& dirs) {
  file_ = find_help_file(name, dirs);
  if (file_.isEmpty()) {
    QString where;
    for (const QString& dir : dirs) where += QStringLiteral("<li>%1</li>").arg(dir.toHtmlEscaped());
    setHtml(QStringLiteral("<h3>Справка не найдена</h3>"
                           "<p>Файл справки «%1» не найден. Он искался в папках:</p><ul>%2</ul>"
                           "<p>Игру можно продолжать.</p>")
                .arg(name.toHtmlEscaped(), where));
    return false;
  }
  // The document is HTML whatever its name ends with.
  setSource(QUrl::fromLocalFile(file_), QTextDocument::HtmlResource);
  reload();
  moveCursor(QTextCursor::Start);
  ensureCursorVisible();
  return true;
}

help_viewer* show_help(const QString& name) {
  static QPointer<help_viewer> window;
  if (!window) {
    window = new help_viewer;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* app = QCoreApplication::instance())
      QObject::connect(app, &QCoreApplication::aboutToQuit, window, [w = window] { delete w; });
  }
  window->open(name);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace zanbo
