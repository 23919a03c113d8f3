// ks-picture: PNG images into picture files for a graphic mode and back, as the PC shows them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/png/display_image.h"
#include "platform/backends/png/png_image.h"
#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"
#include "shared/picture_file.h"
#include "tests/support/temp_folder.h"
#include "tools/picture/picture_conversion.h"
#include "tools/picture/picture_tool.h"

namespace ks {
namespace {

// Checks ks-picture from both ends: through its command line, with the status and both outputs
// caught in a `ToolRun`, and through the conversion functions beneath it. Images already in a
// mode's colours must survive the trip to a picture file and back unchanged, while others must
// land on the nearest colour or a dither. A screen drawn by the console is compared with a stored
// PNG, which ties the colours and font to a fixed reference. The last test pairs faulty arguments
// and files with the status and message they must give.
struct ToolRun {
  int status;
  std::string out, err;
};

// The words are taken by value so that the views handed to the tool have strings to point into
// until it returns.
ToolRun picture(std::vector<std::string> words) {
  const std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out, err;
  const int status = runPictureTool(args, out, err);
  return {status, out.str(), err.str()};
}

// An image in the look's own colours: stripes of every colour, a diagonal, a checked corner.
RgbImage imageInColours(const PictureLook& look) {
  const auto colours = lookColours(look);
  const int width = look.mode == HIGH_RESOLUTION ? 640 : 320;
  RgbImage image(width, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < width; ++x) {
      // Seven stripes take the colours in rotation. At x = 100 in a 320-wide image, 100 * 7 / 320
      // is 2, so the pixel gets the third colour. With four colours the stripes run 0, 1, 2, 3, 0,
      // 1, 2.
      std::size_t value = static_cast<std::size_t>(x * 7 / width) % colours.size();
      if (x == y) value = colours.size() - 1;
      // Comes after the diagonal and so wins in the corner: with four colours, (5, 5) is first set
      // to 3 and then to 10 % 4 = 2. Neighbouring pixels differ here, which would expose pixels
      // swapped within a byte.
      if (x < 16 && y < 16) value = static_cast<std::size_t>(x + y) % colours.size();
      image.at(x, y) = PC_COLOURS[colours[value]];
    }
  return image;
}

TEST(PictureTool, AnImageInTheModesColoursComesBackPixelForPixel) {
  const struct {
    const char* name;
    std::vector<std::string> options;
    PictureLook look;
  } cases[] = {
      {"medium, palette 0 on blue", {"--palette", "0", "--background", "1"}, {MEDIUM_RESOLUTION, 0, 1}},
      {"medium, palette 1 on yellow", {"--background", "14"}, {MEDIUM_RESOLUTION, 1, 14}},
      {"high", {"--high"}, {HIGH_RESOLUTION, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const RgbImage image = imageInColours(c.look);
    writePng(folder / "in.png", image);
    std::vector<std::string> to{"to-picture", (folder / "in.png").string(), (folder / "PIC").string()};
    // The same options go to both directions. The file holds pixel values but not the palette or
    // background, so reading it back with other options would give other colours.
    to.insert(to.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(picture(to).status, 0);
    const std::string file = test::readFile(folder / "PIC");
    // The header BSAVE writes for the adapter's whole memory at B800:0000.
    ASSERT_EQ(file.size(), 7u + 16384u);
    // The length is passed explicitly because the text contains zero bytes. After the mark FD come
    // three little-endian words: segment B800, offset 0 and length 4000 hex, which is the 16384
    // asserted above.
    EXPECT_EQ(file.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7));
    std::vector<std::string> back{"to-png", (folder / "PIC").string(), (folder / "out.png").string()};
    back.insert(back.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(picture(back).status, 0);
    EXPECT_TRUE(readPng(folder / "out.png") == image);
  }
}

TEST(PictureTool, OtherColoursBecomeTheNearestOrADitherOfThem) {
  const PictureLook look{MEDIUM_RESOLUTION, 1, 0};  // black, cyan, magenta, white
  RgbImage image(4, 1);
  image.at(0, 0) = {20, 10, 30};     // near black
  image.at(1, 0) = {40, 160, 150};   // near cyan
  image.at(2, 0) = {190, 20, 170};   // near magenta
  image.at(3, 0) = {250, 240, 230};  // nearest white (the light grey of palette 1)
  // Each source pixel covers 80 x 200 of the mode's pixels.
  const GraphicFrame frame = frameOfMemory(memoryOfImage(image, look, false), look);
  // The frame holds PC colour numbers, not the mode's values 0 to 3, so white reads as 7. The four
  // points fall in different source pixels: x = 0, 100, 200 and 319 divided by 80 give 0, 1, 2 and
  // 3.
  EXPECT_EQ(frame.at(0, 0), 0);
  EXPECT_EQ(frame.at(100, 100), 3);
  EXPECT_EQ(frame.at(200, 199), 5);
  EXPECT_EQ(frame.at(319, 50), 7);
  // A grey between black and white in high resolution: one of them alone, or about half of each.
  const PictureLook high{HIGH_RESOLUTION, 0, 0};
  const RgbImage grey(1, 1, Rgb{128, 128, 128});
  auto lit = [&](bool dither) {
    const GraphicFrame f = frameOfMemory(memoryOfImage(grey, high, dither), high);
    return std::count(f.pixels.begin(), f.pixels.end(), HIGH_RESOLUTION_FOREGROUND);
  };
  // Without dithering one source pixel must give one colour throughout, so the count is 0 or all
  // 128000. With it, 51200 to 76800 lit pixels pass, which leaves the dither pattern itself free.
  EXPECT_TRUE(lit(false) == 0 || lit(false) == 640 * 200);
  EXPECT_NEAR(static_cast<double>(lit(true)) / (640 * 200), 0.5, 0.1);
}

TEST(PictureTool, AKnownPictureMatchesItsPngPixelForPixel) {
  // Four colour bars and a line of text as the adapter's BIOS draws it, palette 0 on blue.
  Console console;
  console.selectAdapter(Adapter::Colour);
  console.setGraphicMode(MEDIUM_RESOLUTION);
  console.setGraphicColours(1, 0);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 320; ++x) setPixelValue(console.graphics(), x, y, x / 80);
  console.locate(13, 14);
  console.print("Kestrune", LineEnd::Stay);
  const RgbImage expected = readPng(std::string(KS_SOURCE_DIR) + "/tests/tools/fixtures/colour_bars.png");
  const RgbImage shown = frameImage(graphicFrame(console.graphics()));
  // Equal sizes must be certain before the loop below, which uses one index for both pixel lists.
  // Mismatches are counted so that a bad picture reports one number instead of thousands of
  // failures.
  ASSERT_EQ(shown.width, expected.width);
  ASSERT_EQ(shown.height, expected.height);
  int wrong = 0;
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) wrong += shown.pixels[i] == expected.pixels[i] ? 0 : 1;
  EXPECT_EQ(wrong, 0);
  // The monitor's 4:3: each line three times, each pixel twice.
  const RgbImage monitor = monitorImage(graphicFrame(console.graphics()));
  ASSERT_EQ(monitor.width, 640);
  ASSERT_EQ(monitor.height, 480);
  // The top right corner comes from the last bar, value 3, which palette 0 shows as colour 6. The
  // bottom left is untouched screen and shows the background, colour 1.
  EXPECT_EQ(monitor.at(639, 0), PC_COLOURS[6]);
  EXPECT_EQ(monitor.at(0, 479), PC_COLOURS[1]);
}

TEST(PictureTool, WrongCommandLinesAndFilesAreSaid) {
  test::TempFolder folder;
  test::writeFile(folder / "not.png", "GIF89a");
  // Seven bytes long like a real header, but starting with FE where a picture file starts with FD.
  test::writeFile(folder / "NOTPIC", std::string("\xFE\x00\xB8\x00\x00\x10\x00", 7));
  // The input in.png is never made. Cases with status 2 thus show that a bad command line is
  // reported ahead of a missing file; with correct arguments the same name gives status 1.
  const std::string in = (folder / "in.png").string(), out = (folder / "out").string();
  const struct {
    std::vector<std::string> args;
    int status;
    const char* said;
  } cases[] = {
      {{}, 2, "usage: ks-picture"},
      {{"to-gif", in, out}, 2, "usage: ks-picture"},
      {{"to-picture", in}, 2, "usage: ks-picture"},
      {{"to-picture", in, out, "--palette", "2"}, 2, "--palette takes 0 or 1"},
      {{"to-picture", in, out, "--background", "16"}, 2, "--background takes a number from 0 to 15"},
      {{"to-picture", in, out, "--background"}, 2, "--background takes"},
      {{"to-picture", in, out, "--bright"}, 2, "no option --bright"},
      {{"to-picture", in, out}, 1, "in.png"},
      {{"to-picture", (folder / "not.png").string(), out}, 1, "not.png"},
      {{"to-png", (folder / "NOTPIC").string(), out}, 1, "not a picture file"},
      {{"to-png", (folder / "MISSING").string(), out}, 1, "MISSING: cannot be read"},
  };
  for (const auto& c : cases) {
    const ToolRun run = picture(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
  // Checked once after the loop because the cases share this output path: if one of them had left
  // a file there, it would still exist.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace ks
