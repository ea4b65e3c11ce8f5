// The two playing modes, judged by our own record of when a sound started and how long it lasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(SoundPlayer, InterruptingStopsOursAndStarts) {
  fixture f;
  f.player.play(sound::s3, play_mode::interrupting);
  f.now += 20ms;
  f.player.play(sound::s2, play_mode::interrupting);
  EXPECT_EQ(f.log, (std::vector<std::string>{"stop", "start s3", "stop", "start s2"}));
}

TEST(SoundPlayer, NoStopRefusesWhileAnyOfOursIsWithinItsDuration) {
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

TEST(SoundPlayer, NoStopWithNothingPlayingStartsWithoutStopping) {
  fixture f;
  EXPECT_FALSE(f.player.playing());
  f.player.play(sound::s1, play_mode::no_stop);
  EXPECT_EQ(f.log, (std::vector<std::string>{"start s1"}));
  EXPECT_TRUE(f.player.playing());
}

TEST(SoundPlayer, AnInterruptionReplacesTheRecord) {
  fixture f;
  f.player.play(sound::s2, play_mode::interrupting);  // 428 ms
  f.now += 10ms;
  f.player.play(sound::s4, play_mode::interrupting);  // cuts s2 off, plays to 113 ms
  f.now += 103ms;
  f.player.play(sound::s1, play_mode::no_stop);
  EXPECT_EQ(f.log.back(), "start s1");
}

TEST(SoundPlayer, ARefusedRequestDoesNotExtendTheRecord) {
  fixture f;
  f.player.play(sound::s4, play_mode::interrupting);  // to 103 ms
  f.now += 100ms;
  f.player.play(sound::s2, play_mode::no_stop);       // refused
  f.now += 3ms;
  EXPECT_FALSE(f.player.playing());
  EXPECT_EQ(f.log, (std::vector<std::string>{"stop", "start s4"}));
}

TEST(SoundPlayer, RealBackendWithoutAudioDeviceKeepsItsRecord) {
  // Under the offscreen test run there is no sound server: requests must be harmless.
  sound_player player;
  EXPECT_FALSE(player.playing());
  for (sound s : all) {
    player.play(s, play_mode::interrupting);
    EXPECT_TRUE(player.playing()) << sound_name(s).toStdString();
    player.play(s, play_mode::no_stop);
  }
}

}  // namespace
}  // namespace zanbo
