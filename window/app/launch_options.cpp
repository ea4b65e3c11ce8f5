#include "window/app/launch_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace zanbo {

namespace {

// The winners' table and the settings, under the names the main window opens them by.
const char* const game_files[] = {"winzanbo.tbl", "winzanbo.ini"};

void print(std::FILE* to, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
  std::fflush(to);
}

}  // namespace

QString data_folder() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(base + QStringLiteral("/winzanbo"));
}

bool enter_data_folder(const QString& folder, const QString& home) {
  if (!QDir().mkpath(folder)) return false;
  const QDir from(home);
  const QDir to(folder);
  if (QFileInfo(from.absolutePath()) != QFileInfo(to.absolutePath())) {
    for (const char* name : game_files) {
      const QString file = QString::fromLatin1(name);
      const QFileInfo source(from, file);
      // A name already taken in the folder, even by a dangling link, is left alone.
      if (!source.isFile() || QFileInfo(to, file).exists() || QFileInfo(to, file).isSymLink()) continue;
      // QFile::copy writes a temporary file and renames it without replacing, so a file that
      // appears meanwhile is not overwritten either.
      QFile::copy(source.absoluteFilePath(), to.filePath(file));
    }
  }
  return QDir::setCurrent(folder);
}

std::optional<int> apply_launch_options(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("The Zanbo puzzle game: rows of five balls on a 9 x 9 board."));
  // Our own --help and --version: Qt's help adds --help-all, whose Qt options we do not document.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Print the options and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Print the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  const QCommandLineOption in_data_folder(
      QStringLiteral("data-folder"),
      QStringLiteral("Keep the winners' table and the settings in %1 instead of the working directory.")
          .arg(QDir::toNativeSeparators(data_folder())));
  parser.addOption(in_data_folder);

  if (!parser.parse(arguments)) {
    print(stderr, QStringLiteral("%1: %2\nTry '%1 --help'.\n")
                      .arg(QCoreApplication::applicationName(), parser.errorText()));
    return 2;
  }
  if (!parser.positionalArguments().isEmpty()) {
    print(stderr, QStringLiteral("%1: unexpected argument '%2'\nTry '%1 --help'.\n")
                      .arg(QCoreApplication::applicationName(), parser.positionalArguments().first()));
    return 2;
  }
  if (parser.isSet(help)) {
    print(stdout, parser.helpText());
    return 0;
  }
  if (parser.isSet(version)) {
    print(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                QCoreApplication::applicationVersion()));
    return 0;
  }
  if (parser.isSet(in_data_folder)) {
    const QString folder = data_folder();
    // The game still runs where it was started when its folder cannot be made or entered.
    if (!enter_data_folder(folder, QDir::homePath()))
      print(stderr, QStringLiteral("%1: cannot use %2; the files stay in %3\n")
                        .arg(QCoreApplication::applicationName(), folder, QDir::currentPath()));
  }
  return std::nullopt;
}

}  // namespace zanbo
