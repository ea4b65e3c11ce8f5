// The start-up's bus question as the program asks it, on a thread of its own or on the caller's: a
// bus that stays silent points Qt at one that refuses at once and says so on the error output, once;
// one that answers is left as it is; with no address set, the user's bus in the runtime folder is
// the one asked, as libdbus would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "bus_fixture.h"
#include "window/process/bus_check.h"
#include "window/process/bus_wire.h"

namespace zanbo::testing {
namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

constexpr auto deadline = 200ms;
constexpr auto overrun = 1500ms;  // a loaded machine's margin

class bus_check_test : public bus_fixture {
 protected:
  void SetUp() override {
    bus_fixture::SetUp();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
      if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
    }
  }
  void TearDown() override {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("XDG_RUNTIME_DIR");
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    bus_fixture::TearDown();
  }

  // settle()'s answer, whether it came by the deadline, and what the error output got meanwhile.
  bool settle(bool own_thread, std::string& said) {
    std::fflush(stderr);
    const std::string log = folder_ + "/stderr";
    const int kept = ::dup(2);
    std::FILE* to = std::fopen(log.c_str(), "w");
    ::dup2(::fileno(to), 2);
    const auto start = steady::now();
    const bool on = bus_check(own_thread, std::chrono::duration_cast<std::chrono::milliseconds>(deadline)).settle();
    EXPECT_LT(steady::now() - start, deadline + overrun) << "settle() waited past the deadline";
    std::fflush(stderr);
    ::dup2(kept, 2);
    ::close(kept);
    std::fclose(to);
    std::ostringstream text;
    text << std::ifstream(log).rdbuf();
    said += text.str();
    return on;
  }

  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(bus_check_test, a_silent_bus_turns_accessibility_off_and_is_said_once) {
  listen_silently();
  std::string said;
  for (const bool own_thread : {true, false}) {
    SCOPED_TRACE(own_thread ? "on a thread of its own" : "on the caller's thread");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address().c_str(), 1);
    EXPECT_FALSE(settle(own_thread, said));
    const std::string now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_NE(now, address());
    EXPECT_FALSE(unix_bus_socket(now).has_value()) << "Qt would ask " << now;
  }
  EXPECT_EQ(said, "winzanbo: шина сеанса D-Bus не отвечает; специальные возможности выключены, игра идёт без них\n");
}

TEST_F(bus_check_test, a_bus_that_answers_is_left_as_it_is) {
  start_daemon();
  std::string said;
  for (const bool own_thread : {true, false}) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address().c_str(), 1);
    EXPECT_TRUE(settle(own_thread, said));
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), address());
  }
  EXPECT_EQ(said, "");
}

TEST_F(bus_check_test, without_an_address_the_bus_in_the_runtime_folder_is_asked) {
  listen_silently();  // at the runtime folder's "bus"
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  std::string said;
  EXPECT_FALSE(settle(true, said));
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", (folder_ + "/nothing-here").c_str(), 1);
  EXPECT_TRUE(settle(true, said)) << "libdbus would start a bus of its own there: left to it";
}

}  // namespace
}  // namespace zanbo::testing
