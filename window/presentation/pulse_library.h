#pragma once
// libpulse, opened at run time rather than linked: linked, it and the twelve libraries it brings (the
// sound file codecs of libsndfile among them) were loaded before main() on every start, and the
// program uses none of their codecs.
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/glib-mainloop.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>

namespace zanbo {

#define ZANBO_PULSE_CALLS(X)                                                                    \
  X(pa_context_new_with_proplist) X(pa_context_set_state_callback) X(pa_context_connect)       \
  X(pa_context_get_state) X(pa_context_errno) X(pa_context_disconnect) X(pa_context_unref)     \
  X(pa_stream_new_with_proplist) X(pa_stream_set_state_callback) X(pa_stream_set_write_callback) \
  X(pa_stream_connect_playback) X(pa_stream_get_state) X(pa_stream_disconnect) X(pa_stream_unref) \
  X(pa_stream_writable_size) X(pa_stream_write) X(pa_stream_cork) X(pa_stream_drain)           \
  X(pa_operation_cancel) X(pa_operation_unref) X(pa_proplist_new) X(pa_proplist_sets)          \
  X(pa_proplist_free)
#define ZANBO_PULSE_GLIB_CALLS(X) X(pa_glib_mainloop_new) X(pa_glib_mainloop_free) X(pa_glib_mainloop_get_api)

struct pulse_library {
#define ZANBO_DECLARE(f) decltype(&::f) f = nullptr;
  ZANBO_PULSE_CALLS(ZANBO_DECLARE)
  ZANBO_PULSE_GLIB_CALLS(ZANBO_DECLARE)
#undef ZANBO_DECLARE
  bool found = false;  // every call is there
};

// Opened once, at the first call, and kept for the life of the process (libpulse is not made to be
// unloaded).
const pulse_library& pulse();

}  // namespace zanbo
