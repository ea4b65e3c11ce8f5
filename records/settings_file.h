#pragma once
// The settings file on disk ("winzanbo.ini" in the working directory, by the caller's choice of path).
#include <QString>

#include "records/settings_format.h"

namespace zanbo {

// The file holds five short rows; only its first 64 KiB are read, so a file of any size (a sparse one
// of gigabytes) costs no time at start-up.
constexpr qint64 settings_read_bytes = 64 * 1024;

// The defaults when the file is missing or cannot be read (a FIFO, a device, a directory); what was
// read before a read error. A file that stands there but could not be read whole is remembered.
settings read_settings(const QString& path);

// Replaces the file whole with the five rows; a failure leaves the old file and is said on stderr.
// A file that could not be read at start-up keeps its bytes: the defaults would take the player's.
bool write_settings(const QString& path, bool sound_on, bool show_next, int x_twips, int y_twips);

}  // namespace zanbo
