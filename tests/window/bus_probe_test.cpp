// The start-up's question to the session bus against real ones: a dbus-daemon of the test's own
// (its own configuration and socket), the same daemon stopped, a socket that accepts and never
// answers, one that closes at once, and none at all. Each answer comes by the deadline.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "bus_fixture.h"
#include "window/process/bus_probe.h"

namespace zanbo::testing {
namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

// The probe's own deadline, and how far past it a loaded machine may let it finish.
constexpr auto deadline_after = 300ms;
constexpr auto overrun = 1500ms;

class bus_probe_test : public bus_fixture {
 protected:
  // The probe's verdict, and whether it came by the deadline (with a loaded machine's margin).
  bus_state probe(const std::string& addresses) {
    const auto start = steady::now();
    const bus_state s = probe_session_bus(addresses, start + deadline_after);
    EXPECT_LT(steady::now() - start, deadline_after + overrun) << "the probe overran its deadline";
    return s;
  }
};

TEST_F(bus_probe_test, a_bus_that_answers_is_told_apart_from_one_stopped) {
  start_daemon();
  EXPECT_EQ(probe(address()), bus_state::answers);
  EXPECT_EQ(probe("autolaunch:;" + address()), bus_state::answers) << "the first address it can follow";
  ASSERT_EQ(::kill(daemon_, SIGSTOP), 0);
  EXPECT_EQ(probe(address()), bus_state::silent);
  ASSERT_EQ(::kill(daemon_, SIGCONT), 0);
  EXPECT_EQ(probe(address()), bus_state::answers);
}

// Qt asks the launcher for the accessibility bus, then says Hello there: either stopped is silent.
TEST_F(bus_probe_test, the_accessibility_launcher_and_its_bus_are_asked_too) {
  start_daemon();
  start_launcher();
  EXPECT_EQ(probe(address()), bus_state::answers);
  ASSERT_EQ(::kill(launcher_, SIGSTOP), 0);
  EXPECT_EQ(probe(address()), bus_state::silent) << "the launcher stopped";
  ASSERT_EQ(::kill(launcher_, SIGCONT), 0);
  const pid_t a11y_bus = launcher_bus();
  ASSERT_GT(a11y_bus, 0);
  ASSERT_EQ(::kill(a11y_bus, SIGSTOP), 0);
  EXPECT_EQ(probe(address()), bus_state::silent) << "its bus stopped";
  ASSERT_EQ(::kill(a11y_bus, SIGCONT), 0);
  EXPECT_EQ(probe(address()), bus_state::answers);
}

TEST_F(bus_probe_test, a_socket_that_accepts_and_never_answers_is_silent) {
  listen_silently();
  EXPECT_EQ(probe(address()), bus_state::silent);
}

TEST_F(bus_probe_test, a_socket_that_hangs_up_or_is_not_there_is_absent_at_once) {
  const auto start = steady::now();
  EXPECT_EQ(probe_session_bus(address(), start + 10s), bus_state::absent) << "no socket";
  listen_silently();
  std::thread hang_up([this] {
    const int c = ::accept(listener_, nullptr, nullptr);
    if (c >= 0) ::close(c);
  });
  EXPECT_EQ(probe_session_bus(address(), steady::now() + 10s), bus_state::absent) << "closed at once";
  hang_up.join();
  EXPECT_LT(steady::now() - start, 5s) << "neither waited for the deadline";
}

TEST_F(bus_probe_test, an_address_it_cannot_follow_is_left_to_qt) {
  for (const char* a : {"autolaunch:", "tcp:host=localhost,port=1", ""}) EXPECT_EQ(probe(a), bus_state::unknown) << a;
}

}  // namespace
}  // namespace zanbo::testing
