#include "window/presentation/help_viewer.h"

#include <fcntl.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QUrl>

#include <optional>

#include "files/regular_file.h"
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

namespace {

// `path` after every link, when that is a regular file of at most `cap` bytes standing right in
// `folder` (canonical); else empty. Only stat is asked here: nothing is opened.
QString file_in_folder(const QString& path, const QString& folder, qint64 cap) {
  const QFileInfo info(path);
  const QString real = info.canonicalFilePath();
  if (folder.isEmpty() || real.isEmpty()) return {};
  const QFileInfo resolved(real);
  if (resolved.absolutePath() != folder || !resolved.isFile() || resolved.size() > cap) return {};
  return real;
}

// The bytes of a file that file_in_folder let through, read only when it is still a regular file of
// at most `cap` bytes once open; nothing otherwise.
std::optional<QByteArray> capped_bytes(const QString& real, qint64 cap) {
  struct stat st {};
  const file_descriptor fd = open_regular(real, O_RDONLY, &st);
  if (!fd.is_open() || st.st_size > cap) return std::nullopt;
  read_result r = read_up_to(fd.get(), cap + 1);
  if (r.failed || r.bytes.size() > cap) return std::nullopt;
  return std::move(r.bytes);
}

}  // namespace

QString find_help_file(const QString& name, const QStringList& dirs) {
  if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
  for (const QString& dir : dirs) {
    const QString folder = QFileInfo(dir).canonicalFilePath();
    if (folder.isEmpty()) continue;
    const QString real = file_in_folder(QDir(folder).filePath(name), folder, help_page_bytes);
    if (!real.isEmpty() && QFileInfo(real).isReadable()) return real;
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
  if (!in_help_folder(target).isEmpty()) setSource(target, QTextDocument::HtmlResource);
}

QString help_viewer::in_help_folder(const QUrl& page, qint64 cap) const {
  if (file_.isEmpty() || !page.isLocalFile()) return {};
  // Canonical paths, so neither "../" nor a link beside the document leads out of its folder.
  return file_in_folder(page.toLocalFile(), folder_, cap);
}

QVariant help_viewer::loadResource(int type, const QUrl& name) {
  const qint64 cap = type == QTextDocument::ImageResource ? help_image_bytes : help_page_bytes;
  const QString real = in_help_folder(source().resolved(name), cap);
  const std::optional<QByteArray> bytes = real.isEmpty() ? std::nullopt : capped_bytes(real, cap);
  if (type == QTextDocument::ImageResource) {
    // A picture that cannot be had is an empty one: a null result would let Qt load the name itself.
    QImage image;
    if (bytes) image.loadFromData(*bytes);
    if (image.isNull()) {
      image = QImage(1, 1, QImage::Format_ARGB32);
      image.fill(Qt::transparent);
    }
    return QPixmap::fromImage(image);
  }
  return bytes.value_or(QByteArray(""));
}

void help_viewer::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  if (in_help_folder(name).isEmpty()) return;
  // The pages are HTML whatever their names end with.
  QTextBrowser::doSetSource(name, type == QTextDocument::UnknownResource ? QTextDocument::HtmlResource : type);
}

bool help_viewer::open(const QString& name, const QStringList& dirs) {
  file_ = find_help_file(name, dirs);
  folder_ = file_.isEmpty() ? QString() : QFileInfo(file_).absolutePath();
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
