#pragma once
// Session buses for a test to ask: a dbus-daemon of Debian's on a socket in the test's own folder,
// with a configuration of its own, and the accessibility launcher on it, either of which the test
// may stop; or a socket that accepts and never says a word. Everything started here ends with the
// test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace zanbo::testing {

class bus_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/zanbo-bus-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override {
    if (launcher_ > 0) {
      ::kill(-launcher_, SIGCONT);
      ::kill(-launcher_, SIGTERM);
      ::waitpid(launcher_, nullptr, 0);
      ::kill(-launcher_, SIGKILL);  // its accessibility bus, should it outlive it
    }
    if (daemon_ > 0) {
      ::kill(daemon_, SIGCONT);
      ::kill(daemon_, SIGTERM);
      ::waitpid(daemon_, nullptr, 0);
    }
    if (listener_ >= 0) ::close(listener_);
    std::system(("rm -rf '" + folder_ + "'").c_str());
  }

  std::string socket_path() const { return folder_ + "/bus"; }
  std::string address() const { return "unix:path=" + socket_path(); }

  void start_daemon() {
    using namespace std::chrono_literals;
    const std::string config = folder_ + "/bus.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>"
                          << address()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    daemon_ = ::fork();
    ASSERT_GE(daemon_, 0);
    if (daemon_ == 0) {
      const int log = ::open((folder_ + "/bus.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (log >= 0) ::dup2(log, 2);
      ::execlp("dbus-daemon", "dbus-daemon", "--nofork", "--nopidfile", ("--config-file=" + config).c_str(),
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    struct stat s {};
    while (::stat(socket_path().c_str(), &s) != 0) {
      ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "dbus-daemon did not make its socket";
      std::this_thread::sleep_for(5ms);
    }
  }

  // The accessibility launcher of Debian's (at-spi2-core) on that daemon, in a process group of its
  // own with the bus it starts; waits until it owns org.a11y.Bus.
  void start_launcher() {
    using namespace std::chrono_literals;
    launcher_ = ::fork();
    ASSERT_GE(launcher_, 0);
    if (launcher_ == 0) {
      ::setpgid(0, 0);
      ::setenv("DBUS_SESSION_BUS_ADDRESS", address().c_str(), 1);
      ::unsetenv("DISPLAY");
      const int log = ::open((folder_ + "/launcher.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (log >= 0) ::dup2(log, 2);
      ::execl("/usr/libexec/at-spi-bus-launcher", "at-spi-bus-launcher", "--launch-immediately",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(launcher_, launcher_);
    const std::string ask = "dbus-send --bus=" + address() +
                            " --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus"
                            " org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null";
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    for (;;) {
      std::string reply;
      if (std::FILE* p = ::popen(ask.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, p) != nullptr) reply += line;
        ::pclose(p);
      }
      if (reply.find("boolean true") != std::string::npos) break;
      ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the launcher did not take org.a11y.Bus";
      std::this_thread::sleep_for(20ms);
    }
  }

  // The accessibility bus the launcher started: its one child.
  pid_t launcher_bus() const {
    std::ifstream children("/proc/" + std::to_string(launcher_) + "/task/" + std::to_string(launcher_) +
                           "/children");
    pid_t bus = -1;
    children >> bus;
    return bus;
  }

  // The kernel's backlog takes the connections; nobody reads them.
  void listen_silently() {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener_, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strcpy(a.sun_path, socket_path().c_str());
    ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener_, 16), 0);
  }

  std::string folder_;
  pid_t daemon_ = -1;
  pid_t launcher_ = -1;
  int listener_ = -1;
};

}  // namespace zanbo::testing
