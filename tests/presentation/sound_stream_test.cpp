// The stream the game keeps at the sound server, against a server in miniature: turning sound off
// stops no sound that plays; once it has been heard to its end, the stream and the connection go.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "fake_pulse.h"
#include "window/presentation/pulse_output.h"
#include "window/presentation/sound_assets.h"
#include "window/presentation/wave_file.h"

namespace zanbo::testing {
namespace {

std::size_t whole_bytes(sound s) {
  return decode_wave(read_resource(sound_resource(sound_name(s))), pulse_rate).size() * 2;
}

struct stream_fixture {
  fake_pulse server;
  std::unique_ptr<sound_backend> backend = make_pulse_sound_backend(&server.library);

  // What the event loop would do meanwhile: the backend leaves some of its steps to it.
  void settle() { QCoreApplication::processEvents(); }
  bool holds_anything() const { return server.has_stream || server.has_context; }
};

// s2 started (the server answers at once, or only after sound was turned off), sound off some
// milliseconds into it, maybe on again before it ends.
struct off_case {
  const char* what;
  bool answer_before_off;
  int off_after_ms;
  bool on_again;
};

TEST(sound_stream, turning_sound_off_lets_the_sound_play_out_then_lets_go) {
  const off_case cases[] = {
      {"off at once", true, 0, false},
      {"off 230 ms in", true, 230, false},
      {"off in its last 10 ms", true, 420, false},
      {"off before the server answered", false, 0, false},
      {"off and on again 100 ms in", true, 100, true},
  };
  for (const off_case& c : cases) {
    SCOPED_TRACE(c.what);
    stream_fixture f;
    f.backend->start(sound::s2);
    if (c.answer_before_off) f.server.answer();
    f.server.play(c.off_after_ms);
    f.backend->enable(false);
    if (c.on_again) f.backend->enable(true);
    f.settle();
    EXPECT_TRUE(f.server.has_stream || !c.answer_before_off) << "the stream was closed under the sound";
    EXPECT_TRUE(f.server.has_context) << "the connection was closed under the sound";
    f.server.answer();
    f.server.play(600);
    f.settle();
    EXPECT_EQ(f.server.heard.size(), whole_bytes(sound::s2)) << "not all of s2 was heard";
    EXPECT_EQ(f.holds_anything(), c.on_again) << "stream " << f.server.has_stream << ", connection "
                                             << f.server.has_context << " once s2 has ended";
    EXPECT_EQ(f.server.connections, 1);
  }
}

// What the game tells the backend before its first sound: the player's presses (prepare), and the
// sound setting turned off or on.
struct before_case {
  const char* what;
  std::vector<const char*> steps;
  int connections;
};

TEST(sound_stream, the_server_is_reached_only_once_a_sound_may_be_asked_for) {
  const before_case cases[] = {
      {"nothing yet", {}, 0},
      {"sound off and on again", {"off", "on"}, 0},
      {"a press", {"prepare"}, 1},
      {"presses", {"prepare", "prepare", "prepare"}, 1},
      {"a press while sound is off", {"off", "prepare"}, 0},
      {"a press while off, then sound on", {"off", "prepare", "on"}, 1},
  };
  for (const before_case& c : cases) {
    SCOPED_TRACE(c.what);
    stream_fixture f;
    for (const std::string step : c.steps) {
      if (step == "prepare") {
        f.backend->prepare();
      } else {
        f.backend->enable(step == "on");
      }
    }
    f.settle();
    EXPECT_EQ(f.server.connections, c.connections);
    EXPECT_EQ(f.server.has_context, c.connections > 0);
  }
}

TEST(sound_stream, the_first_sound_after_a_press_plays_at_once_on_the_stream_made_for_it) {
  stream_fixture f;
  f.backend->prepare();
  f.server.answer();
  ASSERT_TRUE(f.server.has_stream);
  EXPECT_TRUE(f.server.corked) << "the stream waits corked for the first sound";
  EXPECT_TRUE(f.server.queued.empty());
  f.backend->start(sound::s1);
  EXPECT_FALSE(f.server.corked);
  EXPECT_FALSE(f.server.queued.empty()) << "s1 was not handed to the server when it was asked for";
  f.server.play(200);
  EXPECT_EQ(f.server.heard.size(), whole_bytes(sound::s1));
  EXPECT_EQ(f.server.connections, 1);
}

TEST(sound_stream, sound_off_after_the_last_sound_lets_go_at_once_and_on_connects_again) {
  stream_fixture f;
  f.backend->start(sound::s4);
  f.server.answer();
  f.server.play(200);
  f.settle();
  ASSERT_TRUE(f.server.corked) << "the stream rests once the sound is over";
  f.backend->enable(false);
  EXPECT_FALSE(f.holds_anything());
  f.backend->start(sound::s1);  // a request while off (the game makes none) plays nothing
  EXPECT_FALSE(f.holds_anything());
  f.backend->enable(true);
  f.backend->start(sound::s1);
  f.server.answer();
  f.server.play(200);
  EXPECT_EQ(f.server.connections, 2);
  EXPECT_EQ(f.server.heard.size(), whole_bytes(sound::s4) + whole_bytes(sound::s1));
}

TEST(sound_stream, an_interrupting_sound_after_sound_on_again_cuts_the_one_playing_out) {
  stream_fixture f;
  f.backend->start(sound::s2);
  f.server.answer();
  f.server.play(100);
  f.backend->enable(false);
  f.backend->enable(true);
  f.backend->stop_all();
  f.backend->start(sound::s3);
  f.server.play(600);
  f.settle();
  // s2 up to the cut, the 40 ms the server already held, then s3 whole.
  EXPECT_LT(f.server.heard.size(), whole_bytes(sound::s2));
  EXPECT_GE(f.server.heard.size(), whole_bytes(sound::s3) + 100 * 96);
  EXPECT_TRUE(f.server.has_stream);
  EXPECT_EQ(f.server.connections, 1);
}

}  // namespace
}  // namespace zanbo::testing
