// Usage: x_ping WINDOW SECONDS LIMIT_MS
// Asks the program that owns X window WINDOW for a _NET_WM_PING every 20 ms for SECONDS seconds. The
// answer comes from the program's event loop, so a reply later than LIMIT_MS (or none) means that loop
// was held up. Prints the slowest reply; exits 1 when one was late or lost, 2 on a usage or X error.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(r);
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: x_ping WINDOW SECONDS LIMIT_MS\n", stderr);
    return 2;
  }
  const xcb_window_t window = std::strtoul(argv[1], nullptr, 0);
  const double seconds = std::atof(argv[2]);
  const long limit_ms = std::atol(argv[3]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 2;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // The answer is sent to the root window, to the clients that listen for its structure.
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS"), ping = atom(c, "_NET_WM_PING");
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + std::chrono::duration<double>(seconds);
  long slowest = 0, pings = 0;
  for (uint32_t stamp = 1; clock::now() < end; ++stamp) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = protocols;
    m.data.data32[0] = ping;
    m.data.data32[1] = stamp;
    m.data.data32[2] = window;
    const auto sent = clock::now();
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c);
    bool answered = false;
    while (!answered) {
      const long waited = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - sent).count();
      if (waited > 10 * limit_ms + 1000) {
        std::printf("ping %u: no answer within %ld ms\n", stamp, waited);
        return 1;
      }
      xcb_generic_event_t* e = xcb_poll_for_event(c);
      if (!e) {
        if (xcb_connection_has_error(c)) return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* r = reinterpret_cast<xcb_client_message_event_t*>(e);
        answered = r->type == protocols && r->data.data32[0] == ping && r->data.data32[1] == stamp;
      }
      std::free(e);
    }
    const long took = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - sent).count();
    if (took > slowest) slowest = took;
    ++pings;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::printf("%ld pings, the slowest answered in %ld ms\n", pings, slowest);
  xcb_disconnect(c);
  return slowest > limit_ms ? 1 : 0;
}
