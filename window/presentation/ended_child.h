#pragma once
// A child process collected as soon as it ends, so that none lingers as a zombie, without a timer: its
// pidfd becomes readable when it ends, and a socket notifier on it wakes the event loop then, and only
// then.
#include <sys/types.h>

#include <functional>

namespace zanbo {

// Collects the child `pid` once it ends and then calls `collected`. False when the kernel gives no
// pidfd (or there is no event loop): the child is then collected only when it is next asked about.
bool collect_when_ended(pid_t pid, std::function<void()> collected);

}  // namespace zanbo
