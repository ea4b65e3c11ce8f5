// The real program's start (offscreen, in a child process) with a session bus that accepts and
// never answers: the bus is given up before the first widget, Qt is pointed elsewhere, and the
// error output says so once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bus_fixture.h"
#include "window/app/program.h"

namespace zanbo::testing {
namespace {

using program_start = bus_fixture;

TEST_F(program_start, a_session_bus_that_never_answers_is_given_up_before_the_window) {
  listen_silently();
  const std::string log = folder_ + "/stderr";
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder_.c_str()) != 0) ::_exit(90);
    std::FILE* to = std::fopen(log.c_str(), "w");
    ::dup2(::fileno(to), 2);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address().c_str(), 1);
    int argc = 1;
    char name[] = "winzanbo";
    char* argv[] = {name, nullptr};
    program game(argc, argv);
    const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    ::_exit(!game.goes_on() ? 91 : now != nullptr && now == address() ? 92 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "91: the program did not start, 92: Qt still asks the silent bus";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  std::ostringstream said;
  said << std::ifstream(log).rdbuf();
  const std::string line = "шина сеанса D-Bus не отвечает";
  const std::string text = said.str();
  const auto first = text.find(line);
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "said more than once: " << text;
}

}  // namespace
}  // namespace zanbo::testing
