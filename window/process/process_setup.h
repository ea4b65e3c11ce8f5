#pragma once
// What the process sets up for itself before the application exists, so that a hostile start (a
// closed error output, a file-size limit, a low `ulimit -n`) neither ends nor freezes the game.
namespace zanbo {

// A write that cannot be made must not end the game: one to an output nobody reads any more (a
// closed pipe), or one past the file-size limit (`ulimit -f`: the sound client sizes a 64 MiB
// buffer) just fails. Handlers rather than SIG_IGN, so that programs started from the game get the
// default.
void keep_going_on_failed_writes();

// Raises the soft limit on open files toward the hard one (the start plans by what it gets).
void make_room_for_descriptors();

}  // namespace zanbo
