#pragma once
// What the process sets up for itself before the application exists, so that a hostile start (a
// closed error output, a low `ulimit -n`) neither ends nor freezes the game.
namespace zanbo {

// An output that nobody reads any more (a closed pipe) must not end the game: a write there just
// fails. A handler rather than SIG_IGN, so that programs started from the game get the default.
void keep_going_on_closed_pipes();

// Raises the soft limit on open files toward the hard one. Where it stays low, Qt's X11 back end is
// told not to share memory with the X server: a reply that passes a descriptor when none is left
// never arrives, and the window freezes.
void make_room_for_descriptors();

}  // namespace zanbo
