/*
 * Builds D-Bus calls as bytes and reads replies back, keeping no state between calls.
 * method_call() appends to one string through the put_ helpers, whose padding counts from the
 * string's start, so a message has to begin at offset 0. For the way back, message_size() tells
 * the caller how many bytes to gather, and read_reply() walks that message with a reader that
 * yields nothing once bytes run out. Address parsing and the authentication lines use neither.
 */
#include "window/process/bus_wire.h"

#include <charconv>

namespace zanbo {

namespace {

constexpr char method_call_type = 1;
constexpr char method_return_type = 2;
constexpr char error_type = 3;
constexpr char no_auto_start = 2;  // a probe must not start a service that is not running
constexpr std::size_t fixed_header = 16;
constexpr std::size_t largest_message = std::size_t{128} << 20;  // the protocol's own cap

enum field_code : char { path_field = 1, interface_field = 2, member_field = 3, reply_serial_field = 5,
                         destination_field = 6, signature_field = 8 };

// Rounds up to a multiple of `to`: padded(13, 8) is 16, and 16 stays 16.
std::size_t padded(std::size_t at, std::size_t to) { return (at + to - 1) / to * to; }

void pad(std::string& m, std::size_t to) { m.resize(padded(m.size(), to), '\0'); }

void put_u32(std::string& m, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) m += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Overwrites four bytes already in place, for lengths known only after what they count is written.
void set_u32(std::string& m, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) m[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// The length leaves out the closing NUL: "org.a11y.Bus" takes 4 + 12 + 1 = 17 bytes.
void put_string(std::string& m, std::string_view s) {
  pad(m, 4);
  put_u32(m, static_cast<std::uint32_t>(s.size()));
  m += s;
  m += '\0';
}

// A field is a struct of a code and a variant, so it starts on 8; the variant names its type as a
// signature of length 1. Those four bytes leave a string's length already aligned to 4.
void put_field(std::string& m, field_code code, char type, std::string_view value) {
  pad(m, 8);
  m += static_cast<char>(code);
  m += '\1';
  m += type;
  m += '\0';
  // A signature's length is a single byte and needs no alignment, unlike the four-byte length of
  // the other strings.
  if (type == 'g') {
    m += static_cast<char>(value.size());
    m += value;
    m += '\0';
  } else {
    put_string(m, value);
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An address value with its %-escapes undone; nothing when an escape is broken.
std::optional<std::string> unescaped(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '%') {
      out += v[i];
      continue;
    }
    // Both digits must be there: "%2" is refused, while "%2f" gives 2 * 16 + 15 = 47, a slash.
    if (i + 2 >= v.size()) return std::nullopt;
    const int hi = hex_digit(v[i + 1]);
    const int lo = hex_digit(v[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

// Takes the first path or abstract key and skips other keys, so "unix:guid=ab,path=/run/bus" gives
// /run/bus. A pair without '=' met before it, or an empty name, rejects the address.
std::optional<bus_socket> one_unix_socket(std::string_view address) {
  constexpr std::string_view unix_prefix = "unix:";
  if (address.substr(0, unix_prefix.size()) != unix_prefix) return std::nullopt;
  std::string_view rest = address.substr(unix_prefix.size());
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view pair = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = pair.substr(0, equals);
    if (key != "path" && key != "abstract") continue;
    std::optional<std::string> name = unescaped(pair.substr(equals + 1));
    if (!name || name->empty()) return std::nullopt;
    return bus_socket{std::move(*name), key == "abstract"};
  }
  return std::nullopt;
}

// Reads the numbers and strings of a message in the byte order it names.
class reader {
 public:
  explicit reader(std::string_view m) : m_(m), little_(!m.empty() && m[0] == 'l') {}

  bool align(std::size_t to) {
    at_ = padded(at_, to);
    // Keeps at_ within the message, so the unsigned subtractions that follow cannot wrap.
    return at_ <= m_.size();
  }
  std::optional<std::uint32_t> u32() {
    if (!align(4) || m_.size() - at_ < 4) return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      // The least significant byte comes first in little-endian and last in big-endian, hence
      // index 3 - i.
      const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(m_[at_ + (little_ ? i : 3 - i)]));
      v |= byte << (8 * i);
    }
    at_ += 4;
    return v;
  }
  std::optional<unsigned char> byte() {
    if (at_ >= m_.size()) return std::nullopt;
    return static_cast<unsigned char>(m_[at_++]);
  }
  // A string ('s', 'o') or, with `short_length`, a signature ('g'); each ends in a NUL.
  std::optional<std::string_view> text(bool short_length) {
    std::optional<std::uint32_t> n;
    if (short_length) {
      if (const auto b = byte()) n = *b;
    } else {
      n = u32();
    }
    // The extra byte is the NUL, which must be present too but stays out of the returned view.
    if (!n || m_.size() - at_ < std::size_t{*n} + 1) return std::nullopt;
    const std::string_view s = m_.substr(at_, *n);
    at_ += std::size_t{*n} + 1;
    return s;
  }
  void seek(std::size_t at) { at_ = at; }
  std::size_t at() const { return at_; }

 private:
  std::string_view m_;
  bool little_;
  std::size_t at_ = 0;
};

// Takes the message from its first byte, since that byte tells the reader the byte order.
std::uint32_t header_u32(std::string_view bytes, std::size_t at) {
  reader r(bytes);
  r.seek(at);
  return r.u32().value_or(0);
}

}  // namespace

std::optional<bus_socket> unix_bus_socket(std::string_view addresses) {
  while (!addresses.empty()) {
    const std::size_t semicolon = addresses.find(';');
    // An address that yields no socket only passes the search on: in
    // "tcp:host=x;unix:path=/run/bus" the second one is used.
    if (auto s = one_unix_socket(addresses.substr(0, semicolon))) return s;
    if (semicolon == std::string_view::npos) break;
    addresses.remove_prefix(semicolon + 1);
  }
  return std::nullopt;
}

std::string auth_request(unsigned uid) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, uid).ptr;
  static constexpr char hex[] = "0123456789abcdef";
  // The explicit length keeps the leading NUL, which would otherwise end the literal at once.
  std::string line("\0AUTH EXTERNAL ", 15);
  // The id goes out as the hex of its decimal digits: 1000 becomes "31303030".
  for (const char* c = digits; c != end; ++c) {
    line += hex[(static_cast<unsigned char>(*c) >> 4) & 0xf];
    line += hex[static_cast<unsigned char>(*c) & 0xf];
  }
  line += "\r\n";
  return line;
}

auth_answer read_auth_line(std::string_view line) {
  return line.substr(0, 3) == "OK " ? auth_answer::accepted : auth_answer::refused;
}

std::string method_call(const bus_call& call, std::uint32_t serial) {
  std::string m;
  m += 'l';
  m += method_call_type;
  m += no_auto_start;
  m += '\1';
  put_u32(m, 0);  // the body's length, known at the end
  put_u32(m, serial);
  put_u32(m, 0);  // the fields' length, known once they are written
  put_field(m, path_field, 'o', call.path);
  put_field(m, destination_field, 's', call.destination);
  put_field(m, interface_field, 's', call.interface);
  put_field(m, member_field, 's', call.member);
  if (call.argument) put_field(m, signature_field, 'g', "s");
  // Set before the padding, because the fields' length leaves out the gap between the last field
  // and the body.
  set_u32(m, 12, static_cast<std::uint32_t>(m.size() - fixed_header));
  pad(m, 8);
  // The body starts on a multiple of 8, so alignment inside it agrees with alignment from the
  // message's start.
  const std::size_t body = m.size();
  if (call.argument) put_string(m, *call.argument);
  set_u32(m, 4, static_cast<std::uint32_t>(m.size() - body));
  return m;
}

std::optional<std::size_t> message_size(std::string_view bytes) {
  if (bytes.size() < fixed_header) return std::nullopt;
  if ((bytes[0] != 'l' && bytes[0] != 'B') || bytes[3] != '\1') return std::nullopt;
  const std::size_t fields = header_u32(bytes, 12);
  const std::size_t body = header_u32(bytes, 4);
  // Each length is checked before they are added, so the sum below stays small enough not to
  // overflow.
  if (fields > largest_message || body > largest_message) return std::nullopt;
  // With 61 bytes of fields and 8 of body, 16 + 61 = 77 is padded to 80 and the size is 88.
  const std::size_t size = padded(fixed_header + fields, 8) + body;
  if (size > largest_message) return std::nullopt;
  return size;
}

// `answers` stays false until the header has been read through and the serial matches, so a
// signal, a cut message or a reply to another call all look alike to the caller, which reads on.
bus_reply read_reply(std::string_view message, std::uint32_t serial) {
  bus_reply reply;
  const std::optional<std::size_t> size = message_size(message);
  if (!size || *size > message.size()) return reply;
  const char type = message[1];
  if (type != method_return_type && type != error_type) return reply;
  const std::size_t fields_end = fixed_header + header_u32(message, 12);
  // Cut to this one message, so a wrong length inside it cannot reach into bytes that follow.
  reader r(message.substr(0, *size));
  r.seek(fixed_header);
  std::optional<std::uint32_t> reply_serial;
  std::string_view signature;
  // Aligning after the last field may step past fields_end, which ends the loop as well.
  while (r.align(8) && r.at() < fields_end) {
    const auto code = r.byte();
    const auto field_type = r.text(true);
    if (!code || !field_type || field_type->size() != 1) return reply;
    switch ((*field_type)[0]) {
      case 'u': {
        const auto v = r.u32();
        if (!v) return reply;
        // Values of other fields are still read, since that is what moves the reader to the next
        // field.
        if (*code == reply_serial_field) reply_serial = *v;
        break;
      }
      case 's':
      case 'o':
      case 'g': {
        const auto v = r.text((*field_type)[0] == 'g');
        if (!v) return reply;
        if (*code == signature_field) signature = *v;
        break;
      }
      case 'y':
        if (!r.byte()) return reply;
        break;
      default:
        return reply;  // no header field has another type
    }
  }
  // An unset reply serial differs from every number, so a message without that field is no answer.
  if (reply_serial != serial) return reply;
  reply.answers = true;
  reply.error = type == error_type;
  r.seek(padded(fields_end, 8));
  // An error's text is not read; the caller learns only that the call failed.
  if (reply.error || signature.empty()) return reply;
  if (signature[0] == 'b') {
    // A boolean travels as a four-byte number. If the body is too short, the value stays unset
    // though `answers` is true.
    if (const auto v = r.u32()) reply.boolean = *v != 0;
  } else if (signature[0] == 's') {
    // Copied, because the view points into the caller's buffer, which may drop the message right
    // after this returns.
    if (const auto v = r.text(false)) reply.text = std::string(*v);
  }
  return reply;
}

}  // namespace zanbo
