#pragma once
// A sound server in miniature behind libpulse's calls, for the backend that feeds the real one: it
// answers a connection when told, takes what is written, plays it 10 ms at a time while the stream is
// uncorked (asking for more as room frees), and reports a drain once it has played everything.
#include <cstddef>
#include <vector>

#include "window/presentation/pulse_library.h"

namespace zanbo::testing {

struct fake_pulse {
  fake_pulse();   // the one server of the test: its calls are `library`'s
  ~fake_pulse();  // not copied or moved: the calls find the server through a pointer to it
  fake_pulse(const fake_pulse&) = delete;
  fake_pulse& operator=(const fake_pulse&) = delete;

  // The connection and the stream asked for are accepted: their state callbacks say so.
  void answer();
  // `ms` milliseconds of playing, in steps of 10 ms.
  void play(int ms);

  pulse_library library;
  bool has_context = false;
  bool has_stream = false;
  int connections = 0;          // contexts made so far
  bool corked = true;
  std::size_t room = 0;         // what the stream asked the server to hold ahead (tlength)
  std::vector<char> queued;     // written and not yet played
  std::vector<char> heard;      // every byte played so far, in order

  // What libpulse would call back.
  pa_context_state_t context_state = PA_CONTEXT_UNCONNECTED;
  pa_context_notify_cb_t context_changed = nullptr;
  void* context_data = nullptr;
  pa_stream_state_t stream_state = PA_STREAM_UNCONNECTED;
  pa_stream_notify_cb_t stream_changed = nullptr;
  void* stream_data = nullptr;
  pa_stream_request_cb_t writable = nullptr;
  void* writable_data = nullptr;
  pa_stream_success_cb_t drained = nullptr;  // a drain is pending while set
  void* drained_data = nullptr;
};

}  // namespace zanbo::testing
