#pragma once
// Why a file of the game's was not saved, in the player's words.
#include <QByteArray>

#include "files/whole_file.h"

namespace zanbo {

// The cause of a failed or refused write.
QByteArray failure_text(const write_outcome& outcome);

// The cause of a failed system call, by its errno.
QByteArray error_text(int error);

// A settings file that stood there at start-up but could not be read: its rows are not replaced.
inline constexpr char unread_at_start_text[] = "при запуске его не удалось прочитать";

}  // namespace zanbo
