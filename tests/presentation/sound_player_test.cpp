// The two playing modes, judged by our own record of when a sound started and how long it lasts, and
// the feed the sound server reads: what was started, mixed, and nothing once it is over or stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/presentation/sound_assets.h"
#include "window/presentation/sound_feed.h"
#include "window/presentation/sound_player.h"

namespace zanbo {
namespace {

using namespace std::chrono_literals;
using us = std::chrono::microseconds;

struct recorder final : sound_backend {
  std::vector<std::string>* log;
  explicit recorder(std::vector<std::string>* l) : log(l) {}
  void start(sound s) override { log->push_back("start " + sound_name(s).toStdString()); }
  void stop_all() override { log->push_back("stop"); }
  void enable(bool on) override { log->push_back(on ? "on" : "off"); }
  void prepare() override { log->push_back("prepare"); }
  us duration(sound s) const override {
    switch (s) {
      case sound::s1: return 90ms;
      case sound::s2: return 428ms;
      case sound::s3: return 182ms;
      case sound::s4: return 103ms;
    }
    return 0ms;
  }
};

struct fixture {
  std::vector<std::string> log;
  us now{5s};  // any start; the player must not assume a clock that starts at zero
  sound_player player{std::make_unique<recorder>(&log), [this] { return now; }};
};

constexpr sound all[] = {sound::s1, sound::s2, sound::s3, sound::s4};

TEST(sound_player, interrupting_stops_ours_and_starts) {
  fixture f;
  f.player.play(sound::s3, play_mode::interrupting);
  f.now += 20ms;
  f.player.play(sound::s2, play_mode::interrupting);
  EXPECT_EQ(f.log, (std::vector<std::string>{"stop", "start s3", "stop", "start s2"}));
}

TEST(sound_player, no_stop_refuses_while_any_of_ours_is_within_its_duration) {
  // Every pair: the first sound blocks the second exactly until its own duration has passed.
  recorder durations(nullptr);
  for (sound first : all) {
    for (sound second : all) {
      fixture f;
      const us start = f.now;
      f.player.play(first, play_mode::interrupting);
      f.now = start + durations.duration(first) - 1us;
      f.player.play(second, play_mode::no_stop);
      EXPECT_TRUE(f.player.playing());
      f.now = start + durations.duration(first);
      EXPECT_FALSE(f.player.playing());
      f.player.play(second, play_mode::no_stop);
      const std::vector<std::string> expected{"stop", "start " + sound_name(first).toStdString(),
                                              "start " + sound_name(second).toStdString()};
      EXPECT_EQ(f.log, expected) << sound_name(first).toStdString() << " then "
                                 << sound_name(second).toStdString();
    }
  }
}

TEST(sound_player, no_stop_with_nothing_playing_starts_without_stopping) {
  fixture f;
  EXPECT_FALSE(f.player.playing());
  f.player.play(sound::s1, play_mode::no_stop);
  EXPECT_EQ(f.log, (std::vector<std::string>{"start s1"}));
  EXPECT_TRUE(f.player.playing());
}

TEST(sound_player, an_interruption_replaces_the_record) {
  fixture f;
  f.player.play(sound::s2, play_mode::interrupting);  // 428 ms
  f.now += 10ms;
  f.player.play(sound::s4, play_mode::interrupting);  // cuts s2 off, plays to 113 ms
  f.now += 103ms;
  f.player.play(sound::s1, play_mode::no_stop);
  EXPECT_EQ(f.log.back(), "start s1");
}

TEST(sound_player, a_refused_request_does_not_extend_the_record) {
  fixture f;
  f.player.play(sound::s4, play_mode::interrupting);  // to 103 ms
  f.now += 100ms;
  f.player.play(sound::s2, play_mode::no_stop);       // refused
  f.now += 3ms;
  EXPECT_FALSE(f.player.playing());
  EXPECT_EQ(f.log, (std::vector<std::string>{"stop", "start s4"}));
}

TEST(sound_player, turning_sound_off_lets_what_plays_play_out_and_tells_the_backend) {
  // Off stops nothing: s2 is still heard, so a no-stop s1 once sound is on again waits for its end.
  fixture f;
  f.player.play(sound::s2, play_mode::interrupting);  // to 428 ms
  f.now += 100ms;
  f.player.enable(false);
  EXPECT_TRUE(f.player.playing());
  f.player.enable(true);
  f.player.play(sound::s1, play_mode::no_stop);  // refused
  f.now += 328ms;
  f.player.play(sound::s1, play_mode::no_stop);
  EXPECT_EQ(f.log, (std::vector<std::string>{"stop", "start s2", "off", "on", "start s1"}));
}

TEST(sound_player, real_backend_without_audio_device_keeps_its_record) {
  // Under the offscreen test run there is no sound server: requests must be harmless and the modes
  // keep their meaning.
  sound_player player;
  EXPECT_FALSE(player.playing());
  for (sound s : all) {
    player.play(s, play_mode::interrupting);
    EXPECT_TRUE(player.playing()) << sound_name(s).toStdString();
    player.play(s, play_mode::no_stop);
  }
}

std::vector<qint16> as_samples(const QByteArray& bytes) {
  std::vector<qint16> out;
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(qint16(quint16(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8)));
  return out;
}

TEST(sound_feed, hands_out_what_was_started_in_pieces_then_nothing) {
  const std::vector<qint16> clip{0, 1000, -2000, 32767, -32768};
  sound_feed feed;
  EXPECT_EQ(feed.bytesAvailable(), 0);
  EXPECT_TRUE(feed.read(64).isEmpty());
  feed.start(&clip);
  EXPECT_EQ(feed.bytesAvailable(), 10);
  EXPECT_EQ(as_samples(feed.read(5)), (std::vector<qint16>{0, 1000}));  // whole samples only
  EXPECT_EQ(feed.bytesAvailable(), 6);
  EXPECT_EQ(as_samples(feed.read(100)), (std::vector<qint16>{-2000, 32767, -32768}));
  EXPECT_EQ(feed.bytesAvailable(), 0);
  EXPECT_TRUE(feed.read(64).isEmpty());
  feed.start(&clip);  // the same sound again plays from its start
  EXPECT_EQ(as_samples(feed.read(4)), (std::vector<qint16>{0, 1000}));
}

TEST(sound_feed, stereo_carries_each_sample_on_both_channels) {
  const std::vector<qint16> clip{7, -9};
  sound_feed feed(2);
  feed.start(&clip);
  EXPECT_EQ(feed.bytesAvailable(), 8);
  EXPECT_EQ(as_samples(feed.read(6)), (std::vector<qint16>{7, 7}));  // whole frames only
  EXPECT_EQ(as_samples(feed.read(8)), (std::vector<qint16>{-9, -9}));
}

TEST(sound_feed, sounds_started_together_add_up_and_clip) {
  const std::vector<qint16> a{100, 30000, -30000, 5};
  const std::vector<qint16> b{30000, -30000, -30000, 1, 2};
  sound_feed feed;
  feed.start(&a);
  EXPECT_EQ(as_samples(feed.read(2)), (std::vector<qint16>{100}));
  feed.start(&b);  // joins in where a stands
  EXPECT_EQ(feed.bytesAvailable(), 10);
  EXPECT_EQ(as_samples(feed.read(100)), (std::vector<qint16>{32767, -32768, -29995, 1, 2}));
}

TEST(sound_feed, stop_all_silences_every_sound_at_once) {
  const std::vector<qint16> a(1000, 5), b(500, 6), none;
  sound_feed feed;
  feed.start(&a);
  feed.start(&b);
  feed.start(&none);  // an empty sound starts nothing
  ASSERT_EQ(feed.read(20).size(), 20);
  feed.stop_all();
  EXPECT_EQ(feed.bytesAvailable(), 0);
  EXPECT_TRUE(feed.read(64).isEmpty());
}

}  // namespace
}  // namespace zanbo
