#include "window/process/bus_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "window/process/bus_wire.h"

namespace zanbo {

namespace {

using steady = std::chrono::steady_clock;

// How often a connect() refused for a full backlog (a stopped daemon's) is tried again.
constexpr auto backlog_retry = std::chrono::milliseconds(10);

// What failed when a step did not answer: the deadline, or the bus going away.
enum class outcome { done, late, gone };

int milliseconds_left(bus_deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

// One connection to a bus, every wait on it bounded by the deadline.
class bus_link {
 public:
  explicit bus_link(bus_deadline deadline) : deadline_(deadline) {}
  ~bus_link() {
    if (fd_ >= 0) ::close(fd_);
  }
  bus_link(const bus_link&) = delete;
  bus_link& operator=(const bus_link&) = delete;

  outcome connect_to(const bus_socket& where) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // A path ends in a NUL; an abstract name starts with one.
    if (where.name.size() + 1 > sizeof a.sun_path) return outcome::gone;
    std::memcpy(a.sun_path + (where.abstract ? 1 : 0), where.name.data(), where.name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + where.name.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) return outcome::gone;
    while (::connect(fd_, reinterpret_cast<const sockaddr*>(&a), length) != 0) {
      if (errno == EINTR) continue;
      if (errno == EINPROGRESS) return wait_connected();
      if (errno != EAGAIN) return outcome::gone;
      if (steady::now() + backlog_retry >= deadline_) return outcome::late;
      ::poll(nullptr, 0, static_cast<int>(backlog_retry.count()));
    }
    return outcome::done;
  }

  outcome send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN) return outcome::gone;
      if (const outcome o = wait_for(POLLOUT); o != outcome::done) return o;
    }
    return outcome::done;
  }

  // The next line of the authentication, without its CR LF.
  outcome read_line(std::string& line) {
    for (;;) {
      if (const std::size_t end = in_.find("\r\n"); end != std::string::npos) {
        line = in_.substr(0, end);
        in_.erase(0, end + 2);
        return outcome::done;
      }
      if (const outcome o = read_more(); o != outcome::done) return o;
    }
  }

  // Messages until the one that answers the call `serial`.
  outcome read_answer(std::uint32_t serial, bus_reply& reply) {
    for (;;) {
      const std::optional<std::size_t> size = message_size(in_);
      if (in_.size() >= 16 && !size) return outcome::gone;  // not D-Bus
      if (size && in_.size() >= *size) {
        reply = read_reply(std::string_view(in_).substr(0, *size), serial);
        in_.erase(0, *size);
        if (reply.answers) return outcome::done;
        continue;
      }
      if (const outcome o = read_more(); o != outcome::done) return o;
    }
  }

 private:
  outcome wait_connected() {
    if (const outcome o = wait_for(POLLOUT); o != outcome::done) return o;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return outcome::gone;
    return outcome::done;
  }

  outcome wait_for(short events) {
    for (;;) {
      pollfd p{fd_, events, 0};
      const int ready = ::poll(&p, 1, milliseconds_left(deadline_));
      if (ready > 0) return (p.revents & (POLLERR | POLLNVAL)) != 0 ? outcome::gone : outcome::done;
      if (ready == 0) return outcome::late;
      if (errno != EINTR) return outcome::gone;
    }
  }

  outcome read_more() {
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n > 0) {
        in_.append(chunk, static_cast<std::size_t>(n));
        return outcome::done;
      }
      if (n == 0) return outcome::gone;
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return outcome::gone;
      if (const outcome o = wait_for(POLLIN); o != outcome::done) return o;
    }
  }

  bus_deadline deadline_;
  int fd_ = -1;
  std::string in_;
};

bus_state state_of(outcome o) { return o == outcome::late ? bus_state::silent : bus_state::absent; }

constexpr bus_call hello{"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {}};

// Connects, authenticates and says Hello; `answers` when the bus talked, even to refuse this client.
bus_state greet(bus_link& link, const bus_socket& where, bool& registered) {
  registered = false;
  if (const outcome o = link.connect_to(where); o != outcome::done) return state_of(o);
  if (const outcome o = link.send(auth_request(::getuid())); o != outcome::done) return state_of(o);
  std::string line;
  if (const outcome o = link.read_line(line); o != outcome::done) return state_of(o);
  if (read_auth_line(line) == auth_answer::refused) return bus_state::answers;
  if (const outcome o = link.send("BEGIN\r\n" + method_call(hello, 1)); o != outcome::done) return state_of(o);
  bus_reply reply;
  if (const outcome o = link.read_answer(1, reply); o != outcome::done) return state_of(o);
  registered = !reply.error;
  return bus_state::answers;
}

// One call on a greeted link; its reply in `reply`.
outcome ask(bus_link& link, const bus_call& call, std::uint32_t serial, bus_reply& reply) {
  if (const outcome o = link.send(method_call(call, serial)); o != outcome::done) return o;
  return link.read_answer(serial, reply);
}

}  // namespace

bus_state probe_session_bus(std::string_view addresses, bus_deadline deadline) {
  const std::optional<bus_socket> session = unix_bus_socket(addresses);
  if (!session) return bus_state::unknown;
  bus_link link(deadline);
  bool registered = false;
  if (const bus_state s = greet(link, *session, registered); s != bus_state::answers || !registered) return s;

  // Qt asks whether the accessibility launcher runs, and if so, connects to the bus it names.
  constexpr std::string_view launcher = "org.a11y.Bus";
  bus_reply owned;
  const bus_call has_owner{"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", launcher};
  if (const outcome o = ask(link, has_owner, 2, owned); o != outcome::done) return state_of(o);
  if (owned.boolean != true) return bus_state::answers;
  bus_reply address;
  const bus_call get_address{launcher, "/org/a11y/bus", launcher, "GetAddress", {}};
  if (const outcome o = ask(link, get_address, 3, address); o != outcome::done) return state_of(o);
  const std::optional<bus_socket> a11y = address.text ? unix_bus_socket(*address.text) : std::nullopt;
  if (!a11y) return bus_state::answers;
  bus_link a11y_link(deadline);
  const bus_state s = greet(a11y_link, *a11y, registered);
  // An accessibility bus that is not there costs Qt nothing: only one that hangs counts.
  return s == bus_state::silent ? bus_state::silent : bus_state::answers;
}

}  // namespace zanbo
