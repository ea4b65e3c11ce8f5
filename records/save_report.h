#pragma once
// The one place where a file that was not saved is said on stderr, and in what words.
#include <QByteArray>
#include <QString>

#include "files/whole_file.h"

namespace zanbo {

// "winzanbo: PATH не сохранён: WHY", once for each file and cause: each step of a game end tries
// again, and the same failure of the same file is said only the first time.
void report_not_saved(const QString& path, const QByteArray& why);

// The cause of a failed or refused write, in the player's words.
QByteArray failure_text(const write_outcome& outcome);

// The cause of a failed call by its errno, in the player's words.
QByteArray error_text(int error);

}  // namespace zanbo
