#include "help_viewer/help_window.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>

#include <optional>
#include <utility>
#include <vector>

#include "help_viewer/help_files.h"
#include "help_viewer/help_page.h"
#include "window/presentation/sprites.h"

namespace zanbo {
namespace {

// The most a picture is drawn at, either way, whatever size the page asks for.
constexpr qreal help_drawn_side = 2048;

// A page's text, in the encoding it names (UTF-8 when it names none), with its costly shapes capped.
QString page_text(const QByteArray& bytes) {
  QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  return capped_help_page(decoder(bytes));
}

// Pictures asked for larger than help_drawn_side are drawn at that side: scaling one up to
// 30000 pixels square would take the painter minutes.
void cap_drawn_pictures(QTextDocument* doc) {
  std::vector<std::pair<int, QTextImageFormat>> capped;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.charFormat().isImageFormat()) continue;
      QTextImageFormat image = f.charFormat().toImageFormat();
      if (image.width() <= help_drawn_side && image.height() <= help_drawn_side) continue;
      if (image.width() > help_drawn_side) image.setWidth(help_drawn_side);
      if (image.height() > help_drawn_side) image.setHeight(help_drawn_side);
      for (int k = 0; k < f.length(); ++k) capped.emplace_back(f.position() + k, image);
    }
  }
  QTextCursor cursor(doc);
  for (const auto& [position, image] : capped) {
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(image);
  }
}

}  // namespace

help_window::help_window(QWidget* parent) : QTextBrowser(parent) {
  setWindowFlag(Qt::Window);
  setWindowTitle(QStringLiteral("Справка: Игра Zanbo"));
  setWindowIcon(window_icon());
  // Closed from the keyboard as a reader's window is.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  open_on_desktop_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  connect(this, &QTextBrowser::anchorClicked, this, &help_window::follow_link);
  resize(560, 620);
}

void help_window::follow_link(const QUrl& link) {
  const QUrl target = source().resolved(link);
  const QString scheme = target.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
    if (open_on_desktop_) open_on_desktop_(target);
    return;
  }
  if (!in_help_folder(target, help_page_bytes).isEmpty()) setSource(target, QTextDocument::HtmlResource);
}

QString help_window::in_help_folder(const QUrl& page, qint64 cap) const {
  if (file_.isEmpty() || !page.isLocalFile()) return {};
  // Canonical paths, so neither "../" nor a link beside the document leads out of its folder.
  return file_in_folder(page.toLocalFile(), folder_, cap);
}

QVariant help_window::loadResource(int type, const QUrl& name) {
  const qint64 cap = type == QTextDocument::ImageResource ? help_image_bytes : help_page_bytes;
  const QString real = in_help_folder(source().resolved(name), cap);
  if (type == QTextDocument::ImageResource) return pictures_.picture(real);
  const std::optional<QByteArray> bytes = real.isEmpty() ? std::nullopt : capped_bytes(real, cap);
  if (type == QTextDocument::HtmlResource) return page_text(bytes.value_or(QByteArray()));
  return bytes.value_or(QByteArray(""));
}

void help_window::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  if (in_help_folder(name, help_page_bytes).isEmpty()) return;
  // The pages are HTML whatever their names end with.
  QTextBrowser::doSetSource(name, type == QTextDocument::UnknownResource ? QTextDocument::HtmlResource : type);
  cap_drawn_pictures(document());
}

bool help_window::open(const QString& name, const QStringList& dirs) {
  file_ = find_help_file(name, dirs);
  pictures_.start_page();  // the files may have changed since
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

}  // namespace zanbo
