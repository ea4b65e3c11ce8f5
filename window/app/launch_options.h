#pragma once
// The program's command line: --help, --version, --data-folder and --marks, read before the application
// is made, so that --help needs no display. With --data-folder (what the desktop menu entry passes) the
// game keeps its two files in a data folder of its own instead of the working directory, which for
// a menu start is the home folder.
#include <QString>
#include <QStringList>
#include <optional>

namespace zanbo {

// The user's home when it is a real one: HOME set, absolute, and an existing folder.
std::optional<QString> real_home();

// $XDG_DATA_HOME/winzanbo, or $HOME/.local/share/winzanbo when XDG_DATA_HOME is unset, empty or
// relative (relative values are to be ignored). Nothing when that needs a home and there is no
// real one.
std::optional<QString> data_folder();

// Creates `folder` when missing (with the user's default permissions), copies into it each of the
// game's files that `home` holds and it does not yet (the part the game reads of it, so a huge file
// costs nothing; the originals stay, nothing in `folder` is replaced), and makes it the working
// directory. False when it cannot be entered.
bool enter_data_folder(const QString& folder, const std::optional<QString>& home);

struct launch_request {
  std::optional<int> exit_code;  // end at once: 0 after --help or --version, 2 after a wrong argument
  bool in_data_folder = false;
  bool marks = false;  // each colour's ball carries its own shape
};

// Reads the command line (the program's name first), leaving Qt's own options to Qt. Prints the help,
// the version or the error, in Russian.
launch_request read_command_line(const QStringList& arguments);

// Enters the data folder when asked to; says so on stderr when it cannot (or when there is no real
// home to make it in), and the game stays where it was started.
void enter_requested_folder(const launch_request& request);

}  // namespace zanbo
