// The monitor's rounds with a program on its socket, under SDL's offscreen driver: what the
// program sends reaches the windows and the speaker, and what the monitor hears of a program
// is only ever what that program sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backends/headless/recording_audio_out.h"
#include "platform/backends/window/window_screen.h"
#include "platform/machine/machine_config.h"
#include "platform/backends/window/sdl/monitor_rounds.h"

namespace ks::monitor {
namespace {

class MonitorRoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void SetUp() override {
    char name[] = "/tmp/ks-rounds-XXXXXX";
    home_ = ::mkdtemp(name);
    config_.home = home_;
  }
  void TearDown() override { std::filesystem::remove_all(home_); }

  // Rounds until `done` says enough; each round sleeps until the next thing happens.
  template <typename Done>
  void roundsUntil(MonitorRounds& rounds, Done done) {
    for (int i = 0; i < 40 && !done(); ++i) ASSERT_EQ(rounds.round(std::chrono::milliseconds(250)), RoundEnd::GoOn);
    ASSERT_TRUE(done()) << "the monitor never got there";
  }

  std::filesystem::path home_;
  MachineConfig config_;
};

TEST_F(MonitorRoundsTest, TheTonesAProgramSendsSoundOnTheMonitorsSpeakerInTheirOrder) {
  MonitorWindows windows;
  MonitorServer server(home_, sdlWakeUp());
  RecordingAudioOut speaker;
  MonitorRounds rounds(windows, server, speaker);
  config_.displays = Displays::Mono;
  Console console;
  WindowScreen program(console, config_);
  program.present();
  roundsUntil(rounds, [&] { return windows.window(Adapter::Mono) != nullptr; });

  // A beep, then a tune longer than one message holds, with its rests, and a beep again.
  const std::vector<Tone> beep{{800, std::chrono::milliseconds(250)}};
  std::vector<Tone> tune;
  for (std::size_t i = 0; i < MAX_TONES + 40; ++i)
    tune.push_back({i % 7 == 6 ? 0.0 : 220 + 0.25 * static_cast<double>(i), std::chrono::microseconds(1000 + i)});
  program.sound(beep);
  program.sound(tune);
  program.sound(beep);
  std::vector<Tone> sent = beep;
  sent.insert(sent.end(), tune.begin(), tune.end());
  sent.insert(sent.end(), beep.begin(), beep.end());
  roundsUntil(rounds, [&] { return speaker.tones().size() >= sent.size(); });

  std::vector<Tone> heard;
  for (const PlayedTone& played : speaker.tones()) heard.push_back(played.tone);
  EXPECT_EQ(heard, sent);
  EXPECT_EQ(speaker.bells(), 0);
}

}  // namespace
}  // namespace ks::monitor
