// A program's console shown through the monitor: only what changed goes on the socket, tones go
// to the monitor's speaker, and a monitor that goes away is reported at once instead of leaving
// the program waiting.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backends/window/window_screen.h"
#include "platform/machine/machine_config.h"
#include "tests/monitor/support/served_monitor.h"

namespace ks::monitor {
namespace {

TEST(WindowScreen, SendsWhatChangedOnlyAndReportsAMonitorThatWentAway) {
  char name[] = "/tmp/ks-win-XXXXXX";
  const std::filesystem::path home = ::mkdtemp(name);
  MachineConfig config;
  config.home = home;
  config.displays = Displays::Both;
  config.monoPhosphor = MonoPhosphor::Amber;
  ServedMonitor served(home);
  Console console;
  WindowScreen window(console, config);
  window.present();
  served.takeAtLeast(5);
  ASSERT_EQ(served.taken.size(), 5u);
  EXPECT_EQ(served.taken[0], Message(Hello{PROTOCOL_VERSION, 3, Phosphor::Amber}));
  EXPECT_TRUE(std::holds_alternative<ScreenState>(served.taken[1]));
  EXPECT_TRUE(std::holds_alternative<ScreenState>(served.taken[2]));
  EXPECT_TRUE(std::holds_alternative<GraphicsState>(served.taken[3]));
  EXPECT_TRUE(std::holds_alternative<ActiveState>(served.taken[4]));

  // A change on the monochrome screen sends that screen and nothing else; presenting again
  // without a change sends nothing.
  console.print("Hello");
  window.present();
  window.present();
  served.takeAtLeast(6);
  ASSERT_EQ(served.taken.size(), 6u);
  const auto* screen = std::get_if<ScreenState>(&served.taken[5]);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->adapter, Adapter::Mono);
  EXPECT_EQ(screen->cells[0].ch, 'H');

  // A tune longer than a message carries comes in pieces, in order, to the monitor's speaker.
  std::vector<Tone> tune(MAX_TONES + 3, Tone{440, std::chrono::microseconds(1000)});
  tune.back().frequency = 880;
  window.sound(tune);
  served.takeAtLeast(8);
  ASSERT_EQ(served.taken.size(), 8u);
  const auto* first = std::get_if<ToneList>(&served.taken[6]);
  const auto* rest = std::get_if<ToneList>(&served.taken[7]);
  ASSERT_TRUE(first && rest);
  EXPECT_EQ(first->tones.size(), MAX_TONES);
  ASSERT_EQ(rest->tones.size(), 3u);
  EXPECT_EQ(rest->tones.back().frequency, 880);

  // The monitor ends: the program's next wait for a key says so instead of waiting for ever.
  served.end();
  EXPECT_THROW(window.key(-1), MonitorLost);
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace ks::monitor
