#include "help_viewer/help_window.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextCursor>

#include <optional>
#include <utility>

#include "common/app_icon.h"
#include "help_viewer/help_files.h"
#include "help_viewer/help_page.h"
#include "help_viewer/page_cost.h"
#include "help_viewer/page_styles.h"
#include "texts/help_texts.h"

namespace zanbo {
namespace {

// A page's text, in the encoding it names (UTF-8 when it names none), with its costly shapes capped.
capped_page page_text(const QByteArray& bytes) {
  QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  return capped_help_page(decoder(bytes));
}

// While a page is read in, its layout waits (a document of no page size is not laid out), so that
// its sizes are capped and its height judged before the first line is laid out.
class layout_held {
 public:
  explicit layout_held(QTextDocument* doc) : doc_(doc), size_(doc->pageSize()) { doc_->setPageSize(QSizeF(0, 0)); }
  ~layout_held() { doc_->setPageSize(size_); }
  layout_held(const layout_held&) = delete;
  layout_held& operator=(const layout_held&) = delete;

 private:
  QTextDocument* doc_;
  QSizeF size_;
};

QString not_found_note(const QString& name, const QStringList& dirs) {
  QString where;
  for (const QString& dir : dirs) where += QStringLiteral("<li>%1</li>").arg(dir.toHtmlEscaped());
  return QString::fromUtf8(texts::help_not_found).arg(name.toHtmlEscaped(), where);
}

QString too_large_note(const QString& name) {
  return QString::fromUtf8(texts::help_page_too_large).arg(name.toHtmlEscaped());
}

}  // namespace

help_window::help_window(QWidget* parent) : QTextBrowser(parent) {
  setWindowFlag(Qt::Window);
  setWindowTitle(QString::fromUtf8(texts::help_caption));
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
  const QUrl file = source().resolved(name);
  if (type == QTextDocument::ImageResource) return pictures_.picture(in_help_folder(file, help_image_bytes));
  const QString real = in_help_folder(file, help_page_bytes);
  const QByteArray bytes = real.isEmpty() ? QByteArray("") : capped_bytes(real, help_page_bytes).value_or("");
  if (type == QTextDocument::HtmlResource) {
    capped_page page = page_text(bytes);
    sheet_chars_ = page.sheet_chars;
    return std::move(page.html);
  }
  if (type != QTextDocument::StyleSheetResource) return bytes;
  // A style sheet past the page's share is an empty one.
  if (bytes.size() > sheet_chars_) return QByteArray("");
  sheet_chars_ -= bytes.size();
  return bytes;
}

void help_window::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  if (in_help_folder(name, help_page_bytes).isEmpty()) return;
  // The pages are HTML whatever their names end with.
  if (type == QTextDocument::UnknownResource) type = QTextDocument::HtmlResource;
  const QUrl page = name.adjusted(QUrl::RemoveFragment);
  if (page == page_) {
    // Another place on the page shown: the page is not read again (Qt would, the page having changed
    // since it was read, and lay it out uncapped).
    if (name.hasFragment()) scrollToAnchor(name.fragment());
    return;
  }
  page_ = page;
  pictures_.start_page();
  {
    const layout_held held(document());
    QTextBrowser::doSetSource(name, type);
    cap_page_styles(*document());
    if (!page_fits(*document())) setHtml(too_large_note(page.fileName()));
  }
  // The place on the page is found once its lines are laid out.
  if (name.hasFragment()) scrollToAnchor(name.fragment());
}

void help_window::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange && !page_fits(*document(), font())) {
    setFont(document()->defaultFont());  // the largest the page fits at
    return;
  }
  QTextBrowser::changeEvent(event);
}

void help_window::reload() {
  page_.clear();  // read afresh, though it is the page shown
  QTextBrowser::reload();
}

bool help_window::open(const QString& name, const QStringList& dirs) {
  file_ = find_help_file(name, dirs);
  folder_ = file_.isEmpty() ? QString() : QFileInfo(file_).absolutePath();
  if (file_.isEmpty()) {
    page_.clear();
    setHtml(not_found_note(name, dirs));
    return false;
  }
  // The document is HTML whatever its name ends with; read afresh, for it may have changed since.
  const QUrl document = QUrl::fromLocalFile(file_);
  if (source() == document)
    reload();
  else
    setSource(document, QTextDocument::HtmlResource);
  moveCursor(QTextCursor::Start);
  ensureCursorVisible();
  return true;
}

}  // namespace zanbo
