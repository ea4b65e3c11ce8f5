#include "window/presentation/pulse_output.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdio>
#include <utility>

#include "texts/sound_texts.h"
#include "window/presentation/pulse_library.h"
#include "window/presentation/sound_assets.h"
#include "window/presentation/sound_feed.h"
#include "window/presentation/wave_file.h"

namespace zanbo {
namespace {

constexpr std::array all_sounds{sound::s1, sound::s2, sound::s3, sound::s4};
std::size_t index(sound s) { return static_cast<std::size_t>(s) - 1; }

// The server holds about this much ahead of what is heard: an interrupting sound follows at most
// this much of the one it cuts, and the program may be this late with the next piece before a gap.
constexpr std::uint32_t ahead_bytes = pulse_rate / 1000 * 40 * 2;
constexpr auto retry_after = std::chrono::seconds(5);

// Why the game is silent, in the player's words.
QString server_error(int pa_error) {
  switch (pa_error) {
    case PA_ERR_CONNECTIONREFUSED: return QString::fromUtf8(texts::connection_refused);
    case PA_ERR_ACCESS: return QString::fromUtf8(texts::access_denied);
    case PA_ERR_INVALIDSERVER: return QString::fromUtf8(texts::invalid_server);
    case PA_ERR_TIMEOUT: return QString::fromUtf8(texts::server_timeout);
    case PA_ERR_CONNECTIONTERMINATED: return QString::fromUtf8(texts::connection_closed);
    case PA_ERR_NOENTITY: return QString::fromUtf8(texts::no_output_device);
    default: return QString::fromUtf8(texts::libpulse_error).arg(pa_error);
  }
}

// One line on the error output when the game goes silent, and only the first time: a server that
// stays away is tried again and again, and that is no news.
void say_silent(const QString& why) {
  static bool said = false;
  if (said) return;
  said = true;
  const QByteArray line = QString::fromUtf8(texts::silent_game)
                              .arg(QCoreApplication::applicationName(), why)
                              .toLocal8Bit();
  std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
  std::fflush(stderr);
}

// Who is playing, for a desktop's mixer: it names and groups the stream by these. The role is a
// game's own: the server keeps one volume per role, and a game turned down must not silence every
// other program's event sounds with it.
pa_proplist* who_plays(const pulse_library& pa, bool stream) {
  pa_proplist* p = pa.pa_proplist_new();
  pa.pa_proplist_sets(p, PA_PROP_APPLICATION_NAME, "Zanbo");
  pa.pa_proplist_sets(p, PA_PROP_APPLICATION_ID, "winzanbo");
  pa.pa_proplist_sets(p, PA_PROP_APPLICATION_ICON_NAME, "winzanbo");
  if (stream) pa.pa_proplist_sets(p, PA_PROP_MEDIA_ROLE, "game");
  return p;
}

// Everything here runs on the main thread, from the GLib main context that Qt's event loop runs:
// libpulse's callbacks come from that loop, and tearing down is plain calls with no one to wait for.
// (Qt's own PulseAudio engine, behind QAudioSink and QMediaDevices, runs a thread of its own and
// frees its connection at exit without stopping that thread first: the program crashed now and then
// in exit().)
// The stream rests corked while nothing plays, so the server can let the sound device sleep; the
// next sound uncorks it.
class pulse_backend final : public sound_backend {
 public:
  explicit pulse_backend(const pulse_library* library) : pa_(library) {
    for (sound s : all_sounds) durations_[index(s)] = sound_duration(s);
  }

  ~pulse_backend() override {
    disconnect();
  }

  pulse_backend(const pulse_backend&) = delete;
  pulse_backend& operator=(const pulse_backend&) = delete;

  void start(sound s) override {
    asked_ = true;
    if (!connect()) return;
    ++started_;
    feed_.start(&clips_[index(s)]);
    fill();
  }

  void stop_all() override {
    feed_.stop_all();
    rest_when_played();
  }

  // Until now nothing of libpulse was loaded: a game nobody has touched holds nothing of the server.
  void prepare() override {
    if (std::exchange(asked_, true)) return;
    connect();
  }

  // Off, a sound that plays is heard to its end; then the stream and the connection go, and no retry
  // waits. On, once a sound may be asked for, the connection is made again at once (or kept, while
  // one still plays out), so the next sound finds a stream as ready as the first did.
  void enable(bool on) override {
    if (on == enabled_) return;
    enabled_ = on;
    if (!on) {
      let_go_when_quiet();
    } else if (asked_) {
      connect();
    }
  }

  std::chrono::microseconds duration(sound s) const override { return durations_[index(s)]; }

 private:
  bool connect() {
    if (unavailable_ || !enabled_) return false;
    if (broken_) {
      // The last connection failed or ended: try again, but not at every blink of a silent game.
      if (std::chrono::steady_clock::now() < retry_at_) return false;
      disconnect();
    }
    if (context_) return true;  // ready, or still connecting: the request waits in the feed
    // Without Qt's GLib event loop (QT_NO_GLIB) nothing would run the connection: stay silent.
    const QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    if (!events || !events->inherits("QEventDispatcherGlib")) {
      unavailable_ = true;
      say_silent(QString::fromUtf8(texts::loop_not_glib));
      return false;
    }
    if (!pa_) pa_ = &pulse();
    if (!pa_->found) {
      unavailable_ = true;
      say_silent(QString::fromUtf8(texts::libpulse_missing));
      return false;
    }
    if (!loop_) loop_ = pa_->pa_glib_mainloop_new(nullptr);
    if (clips_[0].empty()) {
      for (sound s : all_sounds)
        clips_[index(s)] = decode_wave(read_resource(sound_resource(sound_name(s))), pulse_rate);
    }
    pa_proplist* props = who_plays(*pa_, false);
    context_ = pa_->pa_context_new_with_proplist(pa_->pa_glib_mainloop_get_api(loop_), "Zanbo", props);
    pa_->pa_proplist_free(props);
    if (!context_) return false;
    pa_->pa_context_set_state_callback(context_, &pulse_backend::context_changed, this);
    if (pa_->pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      lost(server_error(pa_->pa_context_errno(context_)));
      return false;
    }
    return true;
  }

  // Something started is still to be heard: waiting in the feed, or held by the server (whose drain
  // has not come back). A broken connection holds nothing that will be heard.
  bool sounding() const { return !broken_ && (feed_.bytesAvailable() > 0 || drain_ != nullptr); }

  // While sound is off, the connection goes as soon as nothing of ours is left to hear.
  void let_go_when_quiet() {
    if (!enabled_ && !sounding()) disconnect();
  }

  // The same, from libpulse's callbacks: asked once they have returned.
  void let_go_later() {
    if (!enabled_) QTimer::singleShot(0, &later_, [this] { let_go_when_quiet(); });
  }

  // Ends the connection and drops whatever was still to play. Never called from libpulse's own
  // callbacks, which only mark the connection broken.
  void disconnect() {
    feed_.stop_all();
    if (drain_) {
      pa_->pa_operation_cancel(drain_);
      pa_->pa_operation_unref(drain_);
      drain_ = nullptr;
    }
    if (stream_) {
      pa_->pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_->pa_stream_set_write_callback(stream_, nullptr, nullptr);
      pa_->pa_stream_disconnect(stream_);
      pa_->pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    if (context_) {
      pa_->pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_->pa_context_disconnect(context_);
      pa_->pa_context_unref(context_);
      context_ = nullptr;
    }
    // Each connection runs on a loop of its own: one torn down with a cork still unanswered left
    // the loop unable to carry the next connection past its first step.
    if (loop_) pa_->pa_glib_mainloop_free(loop_);
    loop_ = nullptr;
    ready_ = false;
    broken_ = false;
  }

  static void context_changed(pa_context* c, void* self) {
    auto* me = static_cast<pulse_backend*>(self);
    switch (me->pa_->pa_context_get_state(c)) {
      case PA_CONTEXT_READY: me->open_stream(); break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED: me->lost(server_error(me->pa_->pa_context_errno(c))); break;
      default: break;
    }
  }

  static void stream_changed(pa_stream* s, void* self) {
    auto* me = static_cast<pulse_backend*>(self);
    switch (me->pa_->pa_stream_get_state(s)) {
      case PA_STREAM_READY:
        me->ready_ = true;
        me->fill();
        break;
      case PA_STREAM_FAILED:
      case PA_STREAM_TERMINATED: me->lost(QString::fromUtf8(texts::stream_closed)); break;
      default: break;
    }
  }

  static void writable(pa_stream*, std::size_t, void* self) { static_cast<pulse_backend*>(self)->fill(); }

  void lost(const QString& why) {
    say_silent(why);
    broken_ = true;
    retry_at_ = std::chrono::steady_clock::now() + retry_after;
    ready_ = false;
    feed_.stop_all();
    let_go_later();
  }

  void open_stream() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, pulse_rate, 1};
    pa_proplist* props = who_plays(*pa_, true);
    stream_ = pa_->pa_stream_new_with_proplist(context_, "Zanbo sounds", &spec, nullptr, props);
    pa_->pa_proplist_free(props);
    if (!stream_) {
      lost(server_error(pa_->pa_context_errno(context_)));
      return;
    }
    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = ahead_bytes;
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    pa_->pa_stream_set_state_callback(stream_, &pulse_backend::stream_changed, this);
    pa_->pa_stream_set_write_callback(stream_, &pulse_backend::writable, this);
    corked_ = true;
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    if (pa_->pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0)
      lost(server_error(pa_->pa_context_errno(context_)));
  }

  // Hands the server as much of what plays as it has room for; called when a sound starts and
  // whenever the server asks for more. Nothing is written while nothing plays.
  void fill() {
    if (!ready_ || feed_.bytesAvailable() == 0) return;
    const std::size_t room = pa_->pa_stream_writable_size(stream_);
    if (room == std::size_t(-1) || room < 2) return;
    const QByteArray piece = feed_.read(qint64(room));
    if (piece.isEmpty()) return;
    pa_->pa_stream_write(stream_, piece.constData(), std::size_t(piece.size()), nullptr, 0, PA_SEEK_RELATIVE);
    // Written first, then uncorked: the sound starts from a full buffer.
    if (corked_) cork(false);
    if (feed_.bytesAvailable() == 0) rest_when_played();
  }

  void cork(bool rest) {
    corked_ = rest;
    if (pa_operation* o = pa_->pa_stream_cork(stream_, rest ? 1 : 0, nullptr, nullptr)) pa_->pa_operation_unref(o);
  }

  // Everything started has been handed over: once the server has played it, and unless another
  // sound has started meanwhile, the stream rests.
  void rest_when_played() {
    if (!ready_ || corked_ || drain_) return;
    drained_at_ = started_;
    drain_ = pa_->pa_stream_drain(stream_, &pulse_backend::drained, this);
  }

  static void drained(pa_stream*, int, void* self) {
    auto* me = static_cast<pulse_backend*>(self);
    me->pa_->pa_operation_unref(me->drain_);
    me->drain_ = nullptr;
    if (me->feed_.bytesAvailable() > 0) return;  // still being written: its end asks again
    if (me->started_ == me->drained_at_) {
      me->cork(true);
      me->let_go_later();
    } else {
      me->rest_when_played();  // a sound started and was handed over while the server played
    }
  }

  const pulse_library* pa_;  // libpulse, loaded at the first connection unless handed over
  std::array<std::chrono::microseconds, 4> durations_{};
  std::array<std::vector<qint16>, 4> clips_;
  sound_feed feed_;
  pa_glib_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_operation* drain_ = nullptr;  // the server is asked to tell when it has played all it holds
  unsigned started_ = 0;           // sounds started so far
  unsigned drained_at_ = 0;        // ... when the drain was asked for
  bool ready_ = false;             // the stream takes samples
  bool corked_ = false;            // the stream rests
  bool broken_ = false;            // the connection failed or ended; it is dropped at the next request
  bool unavailable_ = false;       // no libpulse or no GLib loop: silent for good
  bool enabled_ = true;            // the game's sound is on
  bool asked_ = false;             // a sound may be asked for: prepare() or start() came
  std::chrono::steady_clock::time_point retry_at_;  // a broken connection is tried again from then
  QObject later_;  // what libpulse's callbacks leave to the event loop dies with the backend
};

}  // namespace

std::unique_ptr<sound_backend> make_pulse_sound_backend(const pulse_library* library) {
  return std::make_unique<pulse_backend>(library);
}

}  // namespace zanbo
