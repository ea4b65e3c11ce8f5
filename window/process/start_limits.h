#pragma once
// The resource limits a start is made under (ulimit -v, -u, -s, -n), and what the start does about
// them: which threads it may make for speed alone, what every new thread's stack and heap are,
// whether a painting thread is made at once and kept, whether the X server may share memory, and
// the limits under which the game cannot run at all, said in Russian instead of a crash halfway
// through start-up. Pure: the limits come in as numbers.
#include <sys/resource.h>

#include <cstddef>
#include <optional>
#include <string>

namespace zanbo {

struct start_limits {
  rlim_t address_space = RLIM_INFINITY;  // bytes (ulimit -v is in KiB)
  rlim_t processes = RLIM_INFINITY;      // processes and threads of this user, all of them
  rlim_t stack = RLIM_INFINITY;          // bytes, the main thread's, and a new thread's by default
  rlim_t descriptors = RLIM_INFINITY;
};

// The soft limits of this process now.
start_limits current_start_limits();

struct start_plan {
  // Threads the start makes only to be quicker (the typeface chosen, the bus asked beside it):
  // where threads, address space or descriptors are few, each could take the place of one the game
  // cannot do without.
  bool speed_threads = true;
  // Qt waits for ever on a painting thread it could not make: where a limit may stop it, the one
  // painting thread is made at once, before anything else can take its room, and kept.
  bool keep_painting_thread = false;
  // Qt's own D-Bus thread made at once too, so a limit on threads shows before the window waits
  // on it, and not after.
  bool early_bus_thread = false;
  // Every new thread's stack when the default would not do (0: the default): a new thread gets the
  // main thread's limit, too small under a tiny `ulimit -s`, and too costly under `ulimit -v`.
  std::size_t thread_stack = 0;
  // One heap for every thread: each heap of its own reserves 64 MiB of the address space.
  bool one_heap = false;
};

start_plan plan_start(const start_limits& limits);

// Why the game cannot start under these limits, as the line the error output gets; nothing when it
// can. Only what the numbers alone decide: a thread that cannot be made shows only when it is made.
std::optional<std::string> cannot_start(const start_limits& limits);

// The line for a start that could not make a thread it needs.
std::string no_thread_to_be_had();

// The line for a start whose address space (`limit`) is less than the `needed` bytes in all.
std::string too_little_address_space(rlim_t limit, std::size_t needed);

}  // namespace zanbo
