/*
 * Free functions with libpulse's signatures act on one fake_pulse, found through a file-wide
 * pointer, and its constructor puts them into the function table handed to the backend. Connect
 * calls merely note a pending state, and answer() later turns it into a ready one and fires the
 * state callbacks. Written bytes collect in `queued`, and play() moves them to `heard`, then runs
 * the write and drain callbacks. Everything happens synchronously on the caller's thread, with no
 * clock.
 */
#include "fake_pulse.h"

#include <algorithm>
#include <utility>

namespace zanbo::testing {
namespace {

// Set by the constructor, cleared by the destructor and dereferenced unchecked, so the fake_pulse
// must outlive the backend using it; stream_fixture declares its server first for that reason.
fake_pulse* server = nullptr;

// Tokens for libpulse's opaque handles: the backend only hands them back.
char context_token, stream_token, loop_token, api_token, list_token, drain_token, cork_token;

template <typename T>
T* token(char& t) {
  // Each char has its own non-null address, so handles can be told apart, as operation_cancel
  // does; they must never be dereferenced.
  return reinterpret_cast<T*>(&t);
}

constexpr std::size_t bytes_per_ms = 48 * 2;  // 48 kHz, 16-bit mono

pa_glib_mainloop* loop_new(GMainContext*) { return token<pa_glib_mainloop>(loop_token); }
void loop_free(pa_glib_mainloop*) {}
pa_mainloop_api* loop_api(pa_glib_mainloop*) { return token<pa_mainloop_api>(api_token); }
pa_proplist* list_new() { return token<pa_proplist>(list_token); }
int list_sets(pa_proplist*, const char*, const char*) { return 0; }
void list_free(pa_proplist*) {}

pa_context* context_new(pa_mainloop_api*, const char*, const pa_proplist*) {
  server->has_context = true;
  ++server->connections;
  server->context_state = PA_CONTEXT_UNCONNECTED;
  return token<pa_context>(context_token);
}
void context_callback(pa_context*, pa_context_notify_cb_t cb, void* data) {
  server->context_changed = cb;
  server->context_data = data;
}
int context_connect(pa_context*, const char*, pa_context_flags_t, const pa_spawn_api*) {
  // No callback fires here, which lets a test act between the request and the server's answer.
  server->context_state = PA_CONTEXT_CONNECTING;
  return 0;
}
pa_context_state_t context_get_state(const pa_context*) { return server->context_state; }
int context_errno(const pa_context*) { return PA_OK; }
void context_disconnect(pa_context* c) {
  // The state changes before the callback, which runs inside this call and may already ask for the
  // new state.
  server->context_state = PA_CONTEXT_TERMINATED;
  if (server->context_changed) server->context_changed(c, server->context_data);
}
void context_unref(pa_context*) { server->has_context = false; }

pa_stream* stream_new(pa_context*, const char*, const pa_sample_spec*, const pa_channel_map*, pa_proplist*) {
  server->has_stream = true;
  server->stream_state = PA_STREAM_UNCONNECTED;
  return token<pa_stream>(stream_token);
}
void stream_callback(pa_stream*, pa_stream_notify_cb_t cb, void* data) {
  server->stream_changed = cb;
  server->stream_data = data;
}
void write_callback(pa_stream*, pa_stream_request_cb_t cb, void* data) {
  server->writable = cb;
  server->writable_data = data;
}
int stream_connect(pa_stream*, const char*, const pa_buffer_attr* attr, pa_stream_flags_t flags, const pa_cvolume*,
                   pa_stream*) {
  server->stream_state = PA_STREAM_CREATING;
  // Without buffer attributes the room is 4096 bytes, about 42 ms at 96 bytes per ms.
  server->room = attr ? attr->tlength : 4 * 1024;
  server->corked = (flags & PA_STREAM_START_CORKED) != 0;
  return 0;
}
pa_stream_state_t stream_get_state(const pa_stream*) { return server->stream_state; }
int stream_disconnect(pa_stream* s) {
  server->stream_state = PA_STREAM_TERMINATED;
  // A pending drain is forgotten, so its callback never reports success for a closed stream;
  // `heard` is kept and adds up across streams.
  server->drained = nullptr;
  server->queued.clear();  // what the server held is dropped with the stream
  if (server->stream_changed) server->stream_changed(s, server->stream_data);
  return 0;
}
void stream_unref(pa_stream*) { server->has_stream = false; }
std::size_t writable_size(const pa_stream*) {
  // stream_write accepts more than fits, so the subtraction is guarded: room 3840 with 4800 queued
  // gives 0, not a wrapped huge number.
  return server->room > server->queued.size() ? server->room - server->queued.size() : 0;
}
int stream_write(pa_stream*, const void* data, std::size_t n, pa_free_cb_t, int64_t, pa_seek_mode_t) {
  const char* bytes = static_cast<const char*>(data);
  // The bytes are copied and always appended; the free callback, offset and seek mode are ignored.
  server->queued.insert(server->queued.end(), bytes, bytes + n);
  return 0;
}
pa_operation* stream_cork(pa_stream*, int b, pa_stream_success_cb_t, void*) {
  server->corked = b != 0;
  return token<pa_operation>(cork_token);
}
pa_operation* stream_drain(pa_stream*, pa_stream_success_cb_t cb, void* data) {
  server->drained = cb;
  server->drained_data = data;
  return token<pa_operation>(drain_token);
}
void operation_cancel(pa_operation* o) {
  // Only a drain has anything to cancel, since a cork has already taken effect when its call
  // returns.
  if (o == token<pa_operation>(drain_token)) server->drained = nullptr;
}
void operation_unref(pa_operation*) {}

}  // namespace

fake_pulse::fake_pulse() {
  server = this;
  library.pa_glib_mainloop_new = loop_new;
  library.pa_glib_mainloop_free = loop_free;
  library.pa_glib_mainloop_get_api = loop_api;
  library.pa_proplist_new = list_new;
  library.pa_proplist_sets = list_sets;
  library.pa_proplist_free = list_free;
  library.pa_context_new_with_proplist = context_new;
  library.pa_context_set_state_callback = context_callback;
  library.pa_context_connect = context_connect;
  library.pa_context_get_state = context_get_state;
  library.pa_context_errno = context_errno;
  library.pa_context_disconnect = context_disconnect;
  library.pa_context_unref = context_unref;
  library.pa_stream_new_with_proplist = stream_new;
  library.pa_stream_set_state_callback = stream_callback;
  library.pa_stream_set_write_callback = write_callback;
  library.pa_stream_connect_playback = stream_connect;
  library.pa_stream_get_state = stream_get_state;
  library.pa_stream_disconnect = stream_disconnect;
  library.pa_stream_unref = stream_unref;
  library.pa_stream_writable_size = writable_size;
  library.pa_stream_write = stream_write;
  library.pa_stream_cork = stream_cork;
  library.pa_stream_drain = stream_drain;
  library.pa_operation_cancel = operation_cancel;
  library.pa_operation_unref = operation_unref;
  library.found = true;
}

fake_pulse::~fake_pulse() { server = nullptr; }

void fake_pulse::answer() {
  // The context goes first: if its callback connects a stream, the check below accepts that stream
  // in the same call.
  if (has_context && context_state == PA_CONTEXT_CONNECTING) {
    context_state = PA_CONTEXT_READY;
    if (context_changed) context_changed(token<pa_context>(context_token), context_data);
  }
  if (has_stream && stream_state == PA_STREAM_CREATING) {
    stream_state = PA_STREAM_READY;
    if (stream_changed) stream_changed(token<pa_stream>(stream_token), stream_data);
  }
}

void fake_pulse::play(int ms) {
  pa_stream* s = token<pa_stream>(stream_token);
  // The conditions are tested again at each step because a callback may close the stream. A
  // partial step counts whole: play(25) runs three.
  for (int t = 0; t < ms && has_stream && stream_state == PA_STREAM_READY; t += 10) {
    if (!corked) {
      // At most 960 bytes per step; with 1000 queued, one step takes 960 and the next 40. A
      // shortfall adds no silence to `heard`.
      const std::size_t n = std::min(queued.size(), 10 * bytes_per_ms);
      heard.insert(heard.end(), queued.begin(), queued.begin() + std::ptrdiff_t(n));
      queued.erase(queued.begin(), queued.begin() + std::ptrdiff_t(n));
    }
    // Asked even while corked, and before the drain check, so bytes written by this callback hold
    // the drain back.
    if (writable && queued.size() < room) writable(s, room - queued.size(), writable_data);
    if (drained && queued.empty()) {
      // Cleared before the call, so the callback runs once and a new drain it requests is not
      // lost.
      const pa_stream_success_cb_t cb = std::exchange(drained, nullptr);
      cb(s, 1, drained_data);
    }
  }
}

}  // namespace zanbo::testing
