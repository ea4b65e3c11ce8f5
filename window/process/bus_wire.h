#pragma once
// The few bytes of the D-Bus protocol the start-up needs to learn whether a bus answers: where its
// socket is, the client's side of the authentication, a method call, and a reply read back. Plain
// bytes in and out, no sockets and no allocation beyond the strings asked for, so every rule here is
// a unit test.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zanbo {

// A bus's socket as an address names it: a path, or a name in the abstract namespace.
struct bus_socket {
  std::string name;
  bool abstract = false;
};

// The first address of a list ("a;b") that names a Unix socket ("unix:path=…" or "unix:abstract=…",
// with its %-escapes undone). Nothing when none does (tcp:, autolaunch:, a malformed list).
std::optional<bus_socket> unix_bus_socket(std::string_view addresses);

// The client's opening of the authentication: the NUL byte and EXTERNAL for this user id.
std::string auth_request(unsigned uid);

// What one line of the server's authentication says. `accepted`: "OK <guid>"; `refused`: any other
// answer (REJECTED, ERROR, DATA): the server is there and talks, but not to this client.
enum class auth_answer { accepted, refused };
auth_answer read_auth_line(std::string_view line);

// A method call, little-endian, as serial `serial`, with at most one string argument.
struct bus_call {
  std::string_view destination;
  std::string_view path;
  std::string_view interface;
  std::string_view member;
  std::optional<std::string_view> argument;
};
std::string method_call(const bus_call& call, std::uint32_t serial);

// The size of the message that starts `bytes` once its fixed header is in (16 bytes): header,
// fields, padding and body. Nothing while fewer bytes are in, or when the header is not D-Bus's.
std::optional<std::size_t> message_size(std::string_view bytes);

// A whole message read back: whether it answers the call `serial` (a return or an error), and for a
// return its first argument when that is a boolean or a string.
struct bus_reply {
  bool answers = false;  // a method return or an error whose reply serial is the call's
  bool error = false;
  std::optional<bool> boolean;
  std::optional<std::string> text;
};
bus_reply read_reply(std::string_view message, std::uint32_t serial);

}  // namespace zanbo
