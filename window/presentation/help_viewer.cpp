#include "window/presentation/help_viewer.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
#include <QUrl>

#include "window/presentation/sprites.h"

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
  setWindowIcon(window_icon());
  // Closed from the keyboard as a reader's window is.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  open_on_desktop_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  connect(this, &QTextBrowser::anchorClicked, this, &help_viewer::follow_link);
  resize(560, 620);
}

void help_viewer::follow_link(const QUrl& link) {
  const QUrl target = source().resolved(link);
  const QString scheme = target.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
    if (open_on_desktop_) open_on_desktop_(target);
    return;
  }
  if (in_help_folder(target)) setSource(target, QTextDocument::HtmlResource);
}

bool help_viewer::in_help_folder(const QUrl& page) const {
  if (file_.isEmpty() || !page.isLocalFile()) return false;
  const QFileInfo target(page.toLocalFile());
  // Canonical paths, so neither "../" nor a link beside the document leads out of its folder.
  return target.isFile() && !target.canonicalPath().isEmpty() &&
         target.canonicalPath() == QFileInfo(file_).canonicalPath();
}

void help_viewer::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  if (!in_help_folder(name)) return;
  // The pages are HTML whatever their names end with.
  QTextBrowser::doSetSource(name, type == QTextDocument::UnknownResource ? QTextDocument::HtmlResource : type);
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
