#pragma once
// The help window: finds the help document by name in the folders it is given and shows it. It runs
// in the help viewer, a program of its own, so a document that is slow to lay out holds up only itself.
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <functional>

#include "help_viewer/page_pictures.h"

namespace zanbo {

class help_window : public QTextBrowser {
 public:
  // Hands a web or mail link to the desktop; replaceable so a test can see what would be opened.
  using desktop_opener = std::function<void(const QUrl&)>;

  explicit help_window(QWidget* parent = nullptr);

  // Shows the file at its start, or a note that it was not found. True when it was found.
  bool open(const QString& name, const QStringList& dirs);
  QString file() const { return file_; }  // the file shown, empty after a failed search

  void set_desktop_opener(desktop_opener opener) { open_on_desktop_ = std::move(opener); }

  // Reads the page shown afresh.
  void reload() override;

 protected:
  // The one gate for what the window itself shows: only pages in the help document's folder. A new
  // page is capped and judged before a line of it is laid out; one that would cost too much to lay
  // out gives way to a note.
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
  // The one gate for what the pages load (pages, images, style sheets): regular files of capped size
  // in the help document's folder. Anything else gives an empty resource, never Qt's own loading.
  QVariant loadResource(int type, const QUrl& name) override;
  // A larger font (Ctrl with the wheel zooms in) makes every line of the page taller: the window
  // zooms in only as far as the page still fits.
  void changeEvent(QEvent* event) override;

 private:
  // The document may come from any folder the game is started in, so a link may lead only to
  // its own pages, the web or mail; anything else (other schemes, other folders) does nothing.
  void follow_link(const QUrl& link);
  // The file `page` leads to, after links, when it is a file of at most `cap` bytes in the help
  // document's own folder; else empty.
  QString in_help_folder(const QUrl& page, qint64 cap) const;

  QString file_;
  QString folder_;  // the canonical folder the document was found in
  QUrl page_;       // the page read in last, without a place on it
  qint64 sheet_chars_ = 0;  // what its style sheets may still bring
  desktop_opener open_on_desktop_;
  page_pictures pictures_;
};

}  // namespace zanbo
