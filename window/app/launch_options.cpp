#include "window/app/launch_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "records/settings_file.h"
#include "records/table_format.h"
#include "files/file_start_copy.h"
#include "common/file_names.h"
#include "texts/start_texts.h"
#include "window/version.h"

namespace zanbo {

namespace {

// The winners' table and the settings, under the names the main window opens them by.
const char* const game_files[] = {table_file_name, settings_file_name};

// Qt's own options, which the application takes out of the command line itself: those followed by a
// value, then those that stand alone. Qt accepts each with one dash or two.
const char* const qt_options_with_value[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "session", "style", "stylesheet", "display", "name",
    "qmljsdebugger"};
const char* const qt_options_alone[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// How many arguments from `i` on are one of Qt's options: 0 when `arguments[i]` is none.
qsizetype qt_option_length(const QStringList& arguments, qsizetype i) {
  QString a = arguments[i];
  if (a.startsWith(QLatin1String("--"))) a.remove(0, 1);
  if (!a.startsWith(u'-')) return 0;
  a.remove(0, 1);
  const qsizetype equals = a.indexOf(u'=');
  for (const char* o : qt_options_with_value) {
    if (equals > 0 && a.left(equals) == QLatin1String(o)) return 1;
    if (a == QLatin1String(o)) return i + 1 < arguments.size() ? 2 : 1;
  }
  for (const char* o : qt_options_alone) {
    if (a == QLatin1String(o)) return 1;
  }
  return 0;
}

void print(std::FILE* to, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
  std::fflush(to);
}

}  // namespace

std::optional<QString> real_home() {
  const QString home = qEnvironmentVariable("HOME");
  if (home.isEmpty() || QDir::isRelativePath(home) || !QFileInfo(home).isDir()) return std::nullopt;
  return QDir::cleanPath(home);
}

std::optional<QString> data_folder() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) {
    const std::optional<QString> home = real_home();
    if (!home) return std::nullopt;
    base = *home + QStringLiteral("/.local/share");
  }
  return QDir::cleanPath(base + QStringLiteral("/winzanbo"));
}

bool enter_data_folder(const QString& folder, const std::optional<QString>& home) {
  if (!QDir().mkpath(folder)) return false;
  const QDir to(folder);
  if (home && QFileInfo(QDir(*home).absolutePath()) != QFileInfo(to.absolutePath())) {
    const QDir from(*home);
    for (const char* name : game_files) {
      const QString file = QString::fromLatin1(name);
      const QFileInfo source(from, file);
      // A name already taken in the folder, even by a dangling link, is left alone.
      if (!source.isFile() || QFileInfo(to, file).exists() || QFileInfo(to, file).isSymLink()) continue;
      // Only the part the game reads is copied, so a huge file costs nothing; a file that appears
      // meanwhile is not overwritten either.
      copy_file_start(source.absoluteFilePath(), to.filePath(file), file.endsWith(u".tbl") ? table_bytes_size : settings_read_bytes);
    }
  }
  return QDir::setCurrent(folder);
}

launch_request read_command_line(const QStringList& arguments) {
  launch_request request;
  const QString name = QStringLiteral("winzanbo");
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
      const QString folder = data_folder().value_or(QString::fromUtf8(texts::data_folder_in_help));
      print(stdout, QString::fromUtf8(texts::command_line_help).arg(name, QDir::toNativeSeparators(folder)));
      request.exit_code = 0;
      return request;
    }
    if (a == QLatin1String("-v") || a == QLatin1String("--version")) {
      print(stdout, QStringLiteral("%1 %2\n").arg(name, QString::fromLatin1(program_version)));
      request.exit_code = 0;
      return request;
    }
    if (a == QLatin1String("--data-folder")) {
      request.in_data_folder = true;
      continue;
    }
    if (a == QLatin1String("--marks")) {
      request.marks = true;
      continue;
    }
    const qsizetype skip = qt_option_length(arguments, i);
    if (skip > 0) {
      i += skip - 1;
      continue;
    }
    const char* const what = a.startsWith(u'-') ? texts::unknown_option : texts::stray_argument;
    print(stderr, QString::fromUtf8(texts::wrong_argument).arg(name, QString::fromUtf8(what), a));
    request.exit_code = 2;
    return request;
  }
  return request;
}

void enter_requested_folder(const launch_request& request) {
  if (!request.in_data_folder) return;
  const std::optional<QString> folder = data_folder();
  // Without a home of its own the game makes no folders elsewhere (at /.local, say).
  if (!folder) {
    print(stderr, QString::fromUtf8(texts::no_home).arg(qEnvironmentVariable("HOME"), QDir::currentPath()));
    return;
  }
  if (!enter_data_folder(*folder, real_home()))
    print(stderr, QString::fromUtf8(texts::data_folder_unusable).arg(*folder, QDir::currentPath()));
}

}  // namespace zanbo
