#pragma once
// The first copy of a file into a new place (the data folder's, from the player's home).
#include <QString>

namespace zanbo {

// A new file `to` holding the first `max` bytes of the regular file `from`, made only where no file of
// that name stands (a link included, even one that leads nowhere); false when it was not made. Both
// names are walked hop by hop, as every file of the game's is.
bool copy_file_start(const QString& from, const QString& to, qint64 max);

}  // namespace zanbo
