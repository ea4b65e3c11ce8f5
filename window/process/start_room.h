#pragma once
// The room a start makes for itself under tight limits, before the application exists: every new
// thread's stack and heap, the one painting thread Qt cannot do without, Qt's D-Bus thread, and a
// look at the address space left. Each says whether it got what it asked for.
#include <cstddef>
#include <functional>

#include "window/process/start_limits.h"

namespace zanbo {

// Threads of this process now, from the kernel; -1 where it does not say (no /proc).
int running_threads();

// Runs `make`, which should leave one more thread running: true when it did, or nobody can tell.
bool made_a_thread(const std::function<void()>& make);

// What the plan asks of the process before the application exists: the stack and the heap every
// thread made from now on gets, and Qt's X11 back end without shared memory.
void apply_start_plan(const start_plan& plan);

// Qt's painter splits a large fill over the global thread pool and waits for every part: one pool
// thread made now, kept for the whole run, and no more asked for, so no fill ever waits on a thread
// that cannot be made. False when not even this one could be made.
bool keep_a_painting_thread();

// Qt's D-Bus thread, which its accessibility waits on before the first window, made now. False
// when it could not be made (the wait would never end).
bool start_bus_thread();

// The address space this process has mapped now; 0 where the kernel does not say.
std::size_t mapped_bytes();

// Whether `bytes` more of the address space could still be mapped.
bool address_space_left(std::size_t bytes);

}  // namespace zanbo
