// The bytes the start-up's bus question is made of: addresses, the authentication's first line, a
// method call, and replies read back, each against a small fixture of its own.
#include <gtest/gtest.h>

#include <string>

#include "window/process/bus_wire.h"

namespace zanbo::testing {
namespace {

struct address_case {
  const char* addresses;
  const char* socket;  // nullptr: none to be followed
  bool abstract;
};

TEST(bus_address, the_first_unix_socket_of_a_list_is_followed) {
  const address_case cases[] = {
      {"unix:path=/run/user/1000/bus", "/run/user/1000/bus", false},
      {"unix:abstract=/tmp/dbus-Q2xT,guid=8f3e", "/tmp/dbus-Q2xT", true},
      {"unix:guid=8f3e,path=/tmp/b", "/tmp/b", false},
      {"tcp:host=localhost,port=4;unix:path=/tmp/with%2ccomma%3b", "/tmp/with,comma;", false},
      {"autolaunch:;unix:abstract=x", "x", true},
      {"autolaunch:", nullptr, false},
      {"tcp:host=localhost,port=4", nullptr, false},
      {"unix:tmpdir=/tmp", nullptr, false},  // a server's address, not a client's
      {"unix:path=", nullptr, false},
      {"unix:path=/tmp/%zz", nullptr, false},
      {"unix:path=/tmp/%2", nullptr, false},
      {"unix:path", nullptr, false},
      {"", nullptr, false},
  };
  for (const address_case& c : cases) {
    SCOPED_TRACE(c.addresses);
    const std::optional<bus_socket> s = unix_bus_socket(c.addresses);
    if (c.socket == nullptr) {
      EXPECT_FALSE(s.has_value());
      continue;
    }
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->name, c.socket);
    EXPECT_EQ(s->abstract, c.abstract);
  }
}

TEST(bus_wire, the_authentication_names_the_user_in_hex) {
  EXPECT_EQ(auth_request(1000), std::string("\0AUTH EXTERNAL 31303030\r\n", 25));
  EXPECT_EQ(auth_request(0), std::string("\0AUTH EXTERNAL 30\r\n", 19));
  EXPECT_EQ(read_auth_line("OK 1234deadbeef"), auth_answer::accepted);
  for (const char* other : {"REJECTED EXTERNAL ANONYMOUS", "ERROR", "DATA", "OKAY", ""})
    EXPECT_EQ(read_auth_line(other), auth_answer::refused) << other;
}

// A method call as dbus-daemon reads it, byte by byte: header, four fields, padding, one string.
TEST(bus_wire, a_method_call_is_marshalled_to_the_letter) {
  const std::string m = method_call({"d", "/p", "i", "m", "x"}, 7);
  const std::string expected(
      "l\1\2\1"             // little-endian method call, no auto-start, version 1
      "\6\0\0\0"            // body: 6 bytes
      "\7\0\0\0"            // serial 7
      "\x47\0\0\0"          // fields: 71 bytes
      "\1\1o\0" "\2\0\0\0" "/p\0" "\0\0\0\0\0"       // path, padded to 8
      "\6\1s\0" "\1\0\0\0" "d\0" "\0\0\0\0\0\0"      // destination
      "\2\1s\0" "\1\0\0\0" "i\0" "\0\0\0\0\0\0"      // interface
      "\3\1s\0" "\1\0\0\0" "m\0" "\0\0\0\0\0\0"      // member
      "\x08\1g\0" "\1s\0"                             // signature "s"
      "\0"                                             // the header padded to 8
      "\1\0\0\0" "x\0",                                // the argument
      94);
  EXPECT_EQ(m, expected);
  EXPECT_EQ(message_size(m), m.size());
}

// A reply as a bus sends it, in either byte order: REPLY_SERIAL, then SIGNATURE when there is a body.
std::string reply(char type, std::uint32_t reply_serial, const std::string& signature, const std::string& body,
                  bool big_endian = false) {
  auto u32 = [big_endian](std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[big_endian ? 3 - i : i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
  };
  std::string fields = std::string("\5\1u\0", 4) + u32(reply_serial);
  if (!signature.empty()) {
    fields += std::string("\x08\1g\0", 4) + static_cast<char>(signature.size()) + signature + '\0';
  }
  std::string m = std::string(1, big_endian ? 'B' : 'l') + type + std::string("\0\1", 2);
  m += u32(static_cast<std::uint32_t>(body.size())) + u32(99) + u32(static_cast<std::uint32_t>(fields.size()));
  m += fields;
  m.resize((m.size() + 7) / 8 * 8, '\0');
  return m + body;
}

std::string le_bool(bool b) { return std::string(1, b ? '\1' : '\0') + std::string(3, '\0'); }
std::string le_string(const std::string& s) {
  return std::string(1, static_cast<char>(s.size())) + std::string(3, '\0') + s + '\0';
}

TEST(bus_wire, a_reply_is_the_one_that_carries_the_call_s_serial) {
  const bus_reply owned = read_reply(reply(2, 2, "b", le_bool(true)), 2);
  EXPECT_TRUE(owned.answers);
  EXPECT_FALSE(owned.error);
  EXPECT_EQ(owned.boolean, true);
  EXPECT_EQ(read_reply(reply(2, 2, "b", le_bool(false)), 2).boolean, false);

  const bus_reply address = read_reply(reply(2, 3, "s", le_string("unix:abstract=/tmp/a")), 3);
  EXPECT_TRUE(address.answers);
  EXPECT_EQ(address.text, "unix:abstract=/tmp/a");

  const bus_reply big = read_reply(reply(2, 2, "b", std::string("\0\0\0\1", 4), true), 2);
  EXPECT_TRUE(big.answers);
  EXPECT_EQ(big.boolean, true);

  const bus_reply error = read_reply(reply(3, 2, "s", le_string("no such name")), 2);
  EXPECT_TRUE(error.answers);
  EXPECT_TRUE(error.error);
  EXPECT_FALSE(error.text.has_value());

  EXPECT_FALSE(read_reply(reply(2, 1, "b", le_bool(true)), 2).answers) << "another call's reply";
  EXPECT_FALSE(read_reply(reply(4, 2, "", ""), 2).answers) << "a signal";
  const std::string whole = reply(2, 2, "b", le_bool(true));
  EXPECT_FALSE(read_reply(whole.substr(0, whole.size() - 1), 2).answers) << "cut short";
}

TEST(bus_wire, a_header_that_is_not_d_bus_has_no_size) {
  const std::string good = reply(2, 1, "", "");
  EXPECT_EQ(message_size(good), good.size());
  EXPECT_FALSE(message_size(good.substr(0, 15)).has_value()) << "the fixed header not yet in";
  std::string wrong_order = good;
  wrong_order[0] = 'x';
  EXPECT_FALSE(message_size(wrong_order).has_value());
  std::string huge = good;
  huge[7] = '\x7f';  // a body of about 2 GiB
  EXPECT_FALSE(message_size(huge).has_value());
  // A field of a type no header field has: the message is not trusted.
  std::string odd = good;
  odd[18] = 'v';
  EXPECT_FALSE(read_reply(odd, 1).answers);
}

}  // namespace
}  // namespace zanbo::testing
