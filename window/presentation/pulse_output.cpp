#include "window/presentation/pulse_output.h"

#include <pulse/context.h>
#include <pulse/glib-mainloop.h>
#include <pulse/stream.h>

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <array>
#include <chrono>

namespace zanbo {
namespace {

constexpr std::array all_sounds{sound::s1, sound::s2, sound::s3, sound::s4};
std::size_t index(sound s) { return static_cast<std::size_t>(s) - 1; }

// The server holds about this much ahead of what is heard: an interrupting sound follows at most
// this much of the one it cuts, and the program may be this late with the next piece before a gap.
constexpr std::uint32_t ahead_bytes = pulse_rate / 1000 * 40 * 2;
constexpr auto retry_after = std::chrono::seconds(5);

// Everything here runs on the main thread, from the GLib main context that Qt's event loop runs:
// libpulse's callbacks come from that loop, and tearing down is plain calls with no one to wait for.
// (Qt's own PulseAudio engine, behind QAudioSink and QMediaDevices, runs a thread of its own and
// frees its connection at exit without stopping that thread first: the program crashed now and then
// in exit().)
class pulse_backend final : public sound_backend {
 public:
  pulse_backend() {
    for (sound s : all_sounds) durations_[index(s)] = sound_duration(s);
  }

  ~pulse_backend() override {
    disconnect();
    if (loop_) pa_glib_mainloop_free(loop_);
  }

  pulse_backend(const pulse_backend&) = delete;
  pulse_backend& operator=(const pulse_backend&) = delete;

  void start(sound s) override {
    if (!connect()) return;
    feed_.start(&clips_[index(s)]);
    fill();
  }

  void stop_all() override { feed_.stop_all(); }

  std::chrono::microseconds duration(sound s) const override { return durations_[index(s)]; }

 private:
  bool connect() {
    if (broken_) {
      // The last connection failed or ended: try again, but not at every blink of a silent game.
      if (std::chrono::steady_clock::now() < retry_at_) return false;
      disconnect();
    }
    if (context_) return true;  // ready, or still connecting: the request waits in the feed
    // Without Qt's GLib event loop (QT_NO_GLIB) nothing would run the connection: stay silent.
    const QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    if (!events || !events->inherits("QEventDispatcherGlib")) return false;
    if (!loop_) loop_ = pa_glib_mainloop_new(nullptr);
    if (clips_[0].empty()) {
      for (sound s : all_sounds)
        clips_[index(s)] = decode_wave(read_resource(sound_resource(sound_name(s))), pulse_rate);
    }
    context_ = pa_context_new(pa_glib_mainloop_get_api(loop_), "Zanbo");
    if (!context_) return false;
    pa_context_set_state_callback(context_, &pulse_backend::context_changed, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      lost();
      return false;
    }
    return true;
  }

  // Ends the connection and drops whatever was still to play. Never called from libpulse's own
  // callbacks, which only mark the connection broken.
  void disconnect() {
    feed_.stop_all();
    if (stream_) {
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_set_write_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    if (context_) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
    ready_ = false;
    broken_ = false;
  }

  static void context_changed(pa_context* c, void* self) {
    auto* me = static_cast<pulse_backend*>(self);
    switch (pa_context_get_state(c)) {
      case PA_CONTEXT_READY: me->open_stream(); break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED: me->lost(); break;
      default: break;
    }
  }

  static void stream_changed(pa_stream* s, void* self) {
    auto* me = static_cast<pulse_backend*>(self);
    switch (pa_stream_get_state(s)) {
      case PA_STREAM_READY:
        me->ready_ = true;
        me->fill();
        break;
      case PA_STREAM_FAILED:
      case PA_STREAM_TERMINATED: me->lost(); break;
      default: break;
    }
  }

  static void writable(pa_stream*, std::size_t, void* self) { static_cast<pulse_backend*>(self)->fill(); }

  void lost() {
    broken_ = true;
    retry_at_ = std::chrono::steady_clock::now() + retry_after;
    ready_ = false;
    feed_.stop_all();
  }

  void open_stream() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, pulse_rate, 1};
    stream_ = pa_stream_new(context_, "Zanbo sounds", &spec, nullptr);
    if (!stream_) {
      lost();
      return;
    }
    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = ahead_bytes;
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    pa_stream_set_state_callback(stream_, &pulse_backend::stream_changed, this);
    pa_stream_set_write_callback(stream_, &pulse_backend::writable, this);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) lost();
  }

  // Hands the server as much of what plays as it has room for; called when a sound starts and
  // whenever the server asks for more. Nothing is written while nothing plays.
  void fill() {
    if (!ready_) return;
    const std::size_t room = pa_stream_writable_size(stream_);
    if (room == std::size_t(-1) || room < 2) return;
    const QByteArray piece = feed_.read(qint64(room));
    if (!piece.isEmpty()) pa_stream_write(stream_, piece.constData(), std::size_t(piece.size()), nullptr, 0, PA_SEEK_RELATIVE);
  }

  std::array<std::chrono::microseconds, 4> durations_{};
  std::array<std::vector<qint16>, 4> clips_;
  sound_feed feed_;
  pa_glib_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  bool ready_ = false;   // the stream takes samples
  bool broken_ = false;  // the connection failed or ended; it is dropped at the next request
  std::chrono::steady_clock::time_point retry_at_;  // ... from this moment on
};

}  // namespace

std::unique_ptr<sound_backend> make_pulse_sound_backend() { return std::make_unique<pulse_backend>(); }

}  // namespace zanbo
