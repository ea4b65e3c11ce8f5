#pragma once
// The program's command line: --help, --version and --data-folder. With --data-folder (what the
// desktop menu entry passes) the game keeps its two files in a data folder of its own instead of
// the working directory, which for a menu start is the home folder.
#include <QString>
#include <QStringList>
#include <optional>

namespace zanbo {

// $XDG_DATA_HOME/winzanbo, or $HOME/.local/share/winzanbo when XDG_DATA_HOME is unset, empty or
// relative (relative values are to be ignored).
QString data_folder();

// Creates `folder` when missing (with the user's default permissions), copies into it each of the
// game's files that `home` holds and it does not yet (byte for byte; the originals stay, nothing
// in `folder` is replaced), and makes it the working directory. False when it cannot be entered.
bool enter_data_folder(const QString& folder, const QString& home);

// Reads the command line (Qt's own options already taken out by QApplication) and, with
// --data-folder, enters the data folder. Returns the exit code when the program is to end now
// (--help, --version, a wrong option), nothing when it goes on.
std::optional<int> apply_launch_options(const QStringList& arguments);

}  // namespace zanbo
