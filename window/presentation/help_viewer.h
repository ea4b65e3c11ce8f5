#pragma once
// Our own help viewer: finds the help document by name and shows it in a window of its own,
// beside the game and never blocking it.
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <functional>

namespace zanbo {

// Where a help file is looked for, in order: the working directory, beside the program,
// the installed data folder.
QStringList help_search_dirs();
// The first of `dirs` holding a readable file called `name`; empty when none does.
QString find_help_file(const QString& name, const QStringList& dirs);

class help_viewer : public QTextBrowser {
 public:
  // Hands a web or mail link to the desktop; replaceable so a test can see what would be opened.
  using desktop_opener = std::function<void(const QUrl&)>;

  explicit help_viewer(QWidget* parent = nullptr);

  // Shows the file at its start, or a note that it was not found. True when it was found.
  bool open(const QString& name, const QStringList& dirs = help_search_dirs());
  QString file() const { return file_; }  // the file shown, empty after a failed search

  void set_desktop_opener(desktop_opener opener) { open_on_desktop_ = std::move(opener); }

 protected:
  // The one gate for what the viewer itself shows: only pages in the help document's folder.
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  // The document may come from any folder the game is started in, so a link may lead only to
  // its own pages, the web or mail; anything else (other schemes, other folders) does nothing.
  void follow_link(const QUrl& link);
  bool in_help_folder(const QUrl& page) const;

  QString file_;
  desktop_opener open_on_desktop_;
};

// The program's help document, looked for under this name.
inline QString help_file_name() { return QStringLiteral("winzanbo.hlp"); }

// Opens (or brings forward) the program's one help window at the start of `name`.
help_viewer* show_help(const QString& name);

}  // namespace zanbo
