#pragma once
// Our own help viewer: finds the help document by name and shows it in a window of its own,
// beside the game and never blocking it.
#include <QStringList>
#include <QTextBrowser>

namespace zanbo {

// Where a help file is looked for, in order: the working directory, beside the program,
// the installed data folder.
QStringList help_search_dirs();
// The first of `dirs` holding a readable file called `name`; empty when none does.
QString find_help_file(const QString& name, const QStringList& dirs);

class help_viewer : public QTextBrowser {
 public:
  explicit help_viewer(QWidget* parent = nullptr);

  // Shows the file at its start, or a note that it was not found. True when it was found.
  bool open(const QString& name, const QStringList& dirs = help_search_dirs());
  QString file() const { return file_; }  // the file shown, empty after a failed search

 private:
  QString file_;
};

// Opens (or brings forward) the program's one help window at the start of `name`.
help_viewer* show_help(const QString& name);

}  // namespace zanbo
