#pragma once
// A file of the game's saved: the bytes handed to files/ in one write, whole or not at all.
#include <QByteArray>
#include <QString>

#include "files/old_tail.h"

namespace zanbo {

// False when the file was not written; the old file is then untouched and the cause is said on
// stderr (report_not_saved).
bool save_file(const QString& path, const QByteArray& bytes, old_tail tail = old_tail::drop);

}  // namespace zanbo
