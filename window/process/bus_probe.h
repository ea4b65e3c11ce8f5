#pragma once
// Whether the session bus, and the accessibility bus behind it, answer in time. Qt's accessibility
// asks them from the thread that paints, before the first window, and waits for ever; this asks the
// same questions first, each with a deadline, over plain sockets.
#include <chrono>
#include <string_view>

namespace zanbo {

enum class bus_state {
  answers,  // every step answered, or there was nothing more to ask
  absent,   // no bus there (no socket, refused, closed): Qt's own attempt fails at once too
  silent,   // a step found no answer by the deadline
  unknown,  // an address this cannot follow (tcp:, autolaunch:): Qt is left to it
};

using bus_deadline = std::chrono::steady_clock::time_point;

// The session bus at `addresses` (a D-Bus address list): its Hello; whether org.a11y.Bus runs; if
// it does, the accessibility bus's address from it and that bus's Hello.
bus_state probe_session_bus(std::string_view addresses, bus_deadline deadline);

}  // namespace zanbo
