// The sample course's picture frame as a student sees it on two monitors, written to PNG files
// in the build folder (screens/) for a look: the monochrome monitor keeps its prompt while the
// colour monitor shows the Plough inside its blue border.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/backends/png/png_image.h"
#include "tests/presenter/support/picture_lesson.h"
#include "tests/support/monitor_png.h"

namespace ks::test {
namespace {

std::filesystem::path screensFolder() {
  const std::filesystem::path folder = std::filesystem::path(KS_BINARY_DIR) / "screens";
  std::filesystem::create_directories(folder);
  return folder;
}

int countOf(const RgbImage& image, Rgb colour, int top, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width; ++x) n += image.at(x, y) == colour ? 1 : 0;
  return n;
}

TEST(PictureScreens, ThePloughOnTheColourMonitorThePromptOnTheMonochromeOne) {
  PictureLesson lesson("G:PLOUGH", monoHandover());
  const std::string plough = readFile(std::filesystem::path(KS_BINARY_DIR) / "courses" / "PLOUGH.PIC");
  ASSERT_FALSE(plough.empty()) << "the sample course is not built";
  writeFile(lesson.lesson.m.drive('B') / "PLOUGH.PIC", plough);
  lesson.controlFile("PLOUGH.KSG", {"R M", "B 1", "P 1", "D PLOUGH.PIC", "W E", "E"});
  ASSERT_TRUE(lesson.answer("{Enter}").waitingForKey);

  const Console& console = lesson.console();
  const RgbImage mono = shownOnMonitor(console, Adapter::Mono);
  const RgbImage colour = shownOnMonitor(console, Adapter::Colour);
  writePng(screensFolder() / "picture-frame-mono.png", mono);
  writePng(screensFolder() / "picture-frame-colour.png", colour);

  ASSERT_EQ(mono.width, 720);
  ASSERT_EQ(mono.height, 350);
  // The prompt's rows (23 to 25, 14 dots each) lit, the frame's question too; rows 2 to 15 dark.
  const Rgb dark = mono.at(0, 0);
  EXPECT_GT(mono.width * 42 - countOf(mono, dark, 22 * 14, 25 * 14), 500);
  EXPECT_GT(mono.width * 14 - countOf(mono, dark, 0, 14), 100);
  EXPECT_EQ(countOf(mono, dark, 1 * 14, 15 * 14), mono.width * 14 * 14);
  // The colour monitor: 640 x 200 stretched to 4:3 inside the border, the border in the
  // background's blue, the picture's white stars and cyan lines.
  ASSERT_EQ(colour.width, 720);
  ASSERT_EQ(colour.height, 576);
  EXPECT_EQ(colour.at(2, 2), PC_COLOURS[1]);
  EXPECT_GT(countOf(colour, PC_COLOURS[7], 0, colour.height), 1000);
  EXPECT_GT(countOf(colour, PC_COLOURS[3], 0, colour.height), 1000);
}

}  // namespace
}  // namespace ks::test
