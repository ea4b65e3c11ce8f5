#pragma once
// What the process sets up for itself before the application exists, so that a hostile start (a
// closed error output, a low `ulimit -n`) neither ends nor freezes the game.
namespace zanbo {

// An output that nobody reads any more (a closed pipe) must not end the game: a write there just
// fails. A handler rather than SIG_IGN, so that programs started from the game get the default.
void keep_going_on_closed_pipes();

// Raises the soft limit on open files toward the hard one. Where it stays low, Qt's X11 back end is
// told not to share memory with the X server: a reply that passes a descriptor when none is left
// never arrives, and the window freezes. False then.
bool make_room_for_descriptors();

// Qt's painter splits a large fill over the global thread pool and waits for the parts; a pool
// thread that cannot be made then (the address space used up) would leave it waiting for ever. The
// pool's threads are made now and kept, so that painting never needs a new one. Each thread takes a
// descriptor for its event loop: not for a process that has few.
void keep_painting_threads();

}  // namespace zanbo
