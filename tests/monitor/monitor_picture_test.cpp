// What the monitors show, pixel for pixel: the pictures drawn from a program's screens compared
// with small PNG files of what a user sees, and the windows' own pixels read back from SDL's
// offscreen driver, at one scale and at two.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backends/png/png_image.h"
#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"
#include "platform/backends/window/display_picture.h"
#include "platform/backends/window/sdl/monitor_windows.h"

namespace ks::monitor {
namespace {

// Compares with tests/monitor/fixtures/NAME.png; KS_UPDATE_FIXTURES=1 writes the file instead.
// A picture that differs is written beside the tests as NAME.actual.png, to be looked at.
void expectFixture(const RgbImage& picture, const std::string& name) {
  const std::filesystem::path fixture = std::filesystem::path(KS_SOURCE_DIR) / "tests/monitor/fixtures" / (name + ".png");
  if (std::getenv("KS_UPDATE_FIXTURES")) {
    writePng(fixture, picture);
    return;
  }
  const RgbImage expected = readPng(fixture);
  if (expected == picture) return;
  const std::filesystem::path actual = std::filesystem::path(KS_BINARY_DIR) / (name + ".actual.png");
  writePng(actual, picture);
  ADD_FAILURE() << name << " differs from its fixture; what was drawn is in " << actual;
}

// A screen as a program's console leaves it.
ScreenState screenOf(const Console& console, Adapter adapter) {
  return screenStateOf(console.screen(adapter), adapter);
}

Console monochromeSample() {
  Console console;
  console.setKeyLine(false);
  console.clearScreen();
  console.locate(2, 3);
  console.print("Normal text,", LineEnd::Stay);
  console.setColours(15, 0);
  console.print(" bright,", LineEnd::Stay);
  console.setColours(1, 0);
  console.print(" underlined,", LineEnd::Stay);
  console.setColours(0, 7);
  console.print(" reverse,", LineEnd::Stay);
  console.setColours(23, 0);
  console.print(" blinking");
  console.setColours(7, 0);
  console.locate(4, 3);
  console.print("\xC9\xCD\xCD\xCD\xBB \xC4\xC4\xC4\xC4 \xDB\xDB\xB0\xB1\xB2 \x11\xC4\xD9 ASCII !\"#$%&'()*+,-./0123456789");
  console.locate(5, 3);
  console.print("\xC8\xCD\xCD\xCD\xBC \x80\x81\x82\x83 \xE0\xE1\xE2\xE3 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  console.locate(25, 80);
  console.print("X", LineEnd::Stay);
  console.locate(7, 3);
  console.showCursor(true);
  console.setCursorShape(11, 12);
  return console;
}

Console colourSample(int width, bool colourBurst) {
  Console console;
  console.selectAdapter(Adapter::Colour);
  console.setTextMode(colourBurst);
  console.setWidth(width);
  console.setKeyLine(false);
  console.setColours(14, 1, 4);
  console.clearScreen();
  console.locate(1, 1);
  console.print("Colour display", LineEnd::Stay);
  for (int colour = 0; colour < 16; ++colour) {
    console.locate(3 + colour, 2);
    console.setColours(colour, 7 - (colour & 7));
    console.print("\xDB\xDB Colour " + std::to_string(colour), LineEnd::Stay);
  }
  console.setColours(15, 0);
  console.locate(25, width);
  console.print("Z", LineEnd::Stay);
  console.locate(21, 2);
  console.showCursor(true);
  console.setCursorShape(6, 7);
  return console;
}

// A picture of each mode: bands of every colour the mode has, a diagonal, and text drawn in.
GraphicsState graphicsSample(int mode) {
  Console console;
  console.selectAdapter(Adapter::Colour);
  console.setGraphicMode(mode);
  if (mode == MEDIUM_RESOLUTION) console.setGraphicColours(1, 0);
  ColourGraphics& g = console.graphics();
  const int bitsPerPixel = mode == MEDIUM_RESOLUTION ? 2 : 1;
  const int width = mode == MEDIUM_RESOLUTION ? 320 : 640;
  auto plot = [&](int x, int y, int colour) {
    const int bit = x * bitsPerPixel;
    std::uint8_t& byte = g.memory[static_cast<std::size_t>(lineOffset(y) + bit / 8)];
    const int shift = 8 - bitsPerPixel - bit % 8;
    byte = static_cast<std::uint8_t>((byte & ~(((1 << bitsPerPixel) - 1) << shift)) | (colour << shift));
  };
  for (int y = 40; y < 200; ++y)
    for (int x = 0; x < width; ++x) plot(x, y, (x * (1 << bitsPerPixel) / width) & ((1 << bitsPerPixel) - 1));
  for (int i = 0; i < 160; ++i) plot(i * width / 320 + 40, i + 40, mode == MEDIUM_RESOLUTION ? 2 : 0);
  console.locate(2, 2);
  console.print("Pictures");
  return graphicsStateOf(console.graphics());
}

constexpr std::array<std::uint8_t, CRT_REGISTERS> CENTRED{};

TEST(MonitorPicture, MonochromeTextInEachPhosphor) {
  const Console console = monochromeSample();
  const ScreenState screen = screenOf(console, Adapter::Mono);
  for (const auto& [phosphor, name] : {std::pair{Phosphor::Green, "mono_green"}, std::pair{Phosphor::Amber, "mono_amber"},
                                       std::pair{Phosphor::White, "mono_white"}}) {
    SCOPED_TRACE(name);
    RgbImage picture;
    drawMonochrome(screen, phosphor, BlinkPhase{}, picture);
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 350);
    expectFixture(picture, name);
  }
}

TEST(MonitorPicture, BlinkingCharactersAndTheCursorGoWithTheirPhase) {
  const Console console = monochromeSample();
  const ScreenState screen = screenOf(console, Adapter::Mono);
  RgbImage lit, dark, cursorOff;
  drawMonochrome(screen, Phosphor::Green, {true, true}, lit);
  drawMonochrome(screen, Phosphor::Green, {false, true}, dark);
  drawMonochrome(screen, Phosphor::Green, {true, false}, cursorOff);
  auto cellLit = [](const RgbImage& p, int row, int column) {
    int lit = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 9; ++x) lit += p.at((column - 1) * 9 + x, (row - 1) * 14 + y) == MONO_BLACK ? 0 : 1;
    return lit;
  };
  const int blinking = 50;  // the 'b' of "blinking"
  EXPECT_GT(cellLit(lit, 2, blinking), 0);
  EXPECT_EQ(cellLit(dark, 2, blinking), 0);
  EXPECT_EQ(cellLit(dark, 2, 4), cellLit(lit, 2, 4)) << "a character that does not blink stays";
  EXPECT_EQ(cellLit(lit, 7, 3), 2 * 9) << "the cursor is scan lines 11 and 12";
  EXPECT_EQ(cellLit(cursorOff, 7, 3), 0);

  // A turn of the blink draws the blinking cells alone, and gives the picture the phase would.
  for (const BlinkPhase phase : {BlinkPhase{false, true}, BlinkPhase{true, false}, BlinkPhase{false, false}}) {
    RgbImage turned = lit;
    drawMonochrome(screen, Phosphor::Green, phase, turned, true);
    RgbImage whole;
    drawMonochrome(screen, Phosphor::Green, phase, whole);
    EXPECT_EQ(turned, whole);
  }
  const Console colour = colourSample(40, true);
  RgbImage colourLit, colourTurned, colourWhole;
  ScreenState colourScreen = screenOf(colour, Adapter::Colour);
  colourScreen.cells[5] = {'B', 0x9E};  // blinking yellow on blue
  const GraphicsState text = graphicsStateOf(colour.graphics());
  drawColour(colourScreen, text, CENTRED, {true, true}, colourLit);
  colourTurned = colourLit;
  drawColour(colourScreen, text, CENTRED, {false, false}, colourTurned, true);
  drawColour(colourScreen, text, CENTRED, {false, false}, colourWhole);
  EXPECT_EQ(colourTurned, colourWhole);
  EXPECT_NE(colourTurned, colourLit);

  // The phases: the cursor turns every 8 of the 60 frames a second, the characters every 16.
  EXPECT_EQ(blinkPhaseAt(0), (BlinkPhase{true, true}));
  EXPECT_EQ(blinkPhaseAt(140), (BlinkPhase{true, false}));
  EXPECT_EQ(blinkPhaseAt(270), (BlinkPhase{false, true}));
  EXPECT_EQ(untilNextBlink(0), 134u);
  EXPECT_EQ(untilNextBlink(134), 133u);
}

TEST(MonitorPicture, ColourTextInItsBorderIn40And80ColumnsAndWithoutColour) {
  for (const auto& [width, burst, name] : {std::tuple{40, true, "colour_40"}, std::tuple{80, true, "colour_80"},
                                           std::tuple{80, false, "colour_80_greys"}}) {
    SCOPED_TRACE(name);
    const Console console = colourSample(width, burst);
    RgbImage picture;
    drawColour(screenOf(console, Adapter::Colour), graphicsStateOf(console.graphics()), CENTRED, BlinkPhase{}, picture);
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 240);
    EXPECT_EQ(picture.at(0, 0), burst ? PC_COLOURS[4] : greyOf(PC_COLOURS[4])) << "the border";
    expectFixture(picture, name);
  }
}

TEST(MonitorPicture, TheSyncValuesMoveThePictureACellAStepInsideItsBorder) {
  const Console console = colourSample(40, true);
  const ScreenState screen = screenOf(console, Adapter::Colour);
  const GraphicsState graphics = graphicsStateOf(console.graphics());
  RgbImage centred, moved;
  drawColour(screen, graphics, CENTRED, BlinkPhase{}, centred);
  std::array<std::uint8_t, CRT_REGISTERS> crt{};
  crt[2] = 42;  // two steps right: 2 cells of 16 dots in 40 columns
  crt[7] = 29;  // one step up: 8 scan lines
  drawColour(screen, graphics, crt, BlinkPhase{}, moved);
  int compared = 0;
  for (int y = 20; y < 220; ++y)
    for (int x = 40; x < 680; ++x) {
      const int toX = x + 32, toY = y - 8;
      if (toX >= 720 || toY < 0) continue;
      ASSERT_EQ(moved.at(toX, toY), centred.at(x, y)) << x << "," << y;
      ++compared;
    }
  EXPECT_GT(compared, 100000);
  EXPECT_EQ(moved.at(40, 100), PC_COLOURS[4]) << "the border shows where the picture left";
}

TEST(MonitorPicture, GraphicModesPixelForPixel) {
  for (const auto& [mode, name] : {std::pair{MEDIUM_RESOLUTION, "colour_medium"}, std::pair{HIGH_RESOLUTION, "colour_high"}}) {
    SCOPED_TRACE(name);
    ScreenState screen;
    screen.adapter = Adapter::Colour;
    screen.colourBurst = true;
    screen.cursorVisible = true;  // no cursor in the graphic modes
    const GraphicsState graphics = graphicsSample(mode);
    RgbImage picture;
    drawColour(screen, graphics, CENTRED, BlinkPhase{}, picture);
    EXPECT_EQ(picture.at(0, 0), mode == MEDIUM_RESOLUTION ? PC_COLOURS[1] : PC_COLOURS[0])
        << "the border is the background in medium resolution, black in high";
    expectFixture(picture, name);
  }
}

// The windows under SDL's offscreen driver: no desktop needed. The window's own pixels are
// read back, as the desktop is handed them.
class MonitorWindowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
};

TEST_F(MonitorWindowsTest, EachWindowShowsItsDisplayScaledByWholeStepsAsItsSizeAllows) {
  MonitorWindows windows;
  windows.fit(3, Phosphor::Amber);
  const Console mono = monochromeSample();
  const Console colour = colourSample(40, true);
  windows.update(screenOf(mono, Adapter::Mono));
  windows.update(screenOf(colour, Adapter::Colour));
  windows.update(graphicsStateOf(colour.graphics()));
  windows.draw(0);

  RgbImage monoPicture;
  drawMonochrome(screenOf(mono, Adapter::Mono), Phosphor::Amber, BlinkPhase{}, monoPicture);
  const auto shownMono = windows.windowPixels(Adapter::Mono);
  ASSERT_TRUE(shownMono);
  EXPECT_EQ(*shownMono, monoPicture) << "at a scale of 1 the window is the picture";
  const auto shownColour = windows.windowPixels(Adapter::Colour);
  ASSERT_TRUE(shownColour);
  ASSERT_EQ(shownColour->width, 720);
  ASSERT_EQ(shownColour->height, 576) << "200 lines at 4:3";
  expectFixture(*shownColour, "colour_40_window");

  // A window made larger shows the picture twice the size in its middle, the rest black.
  SDL_SetWindowSize(windows.window(Adapter::Mono), 1500, 760);
  SDL_Event event;
  while (SDL_PollEvent(&event)) windows.handle(event);
  windows.draw(1);
  const auto twice = windows.windowPixels(Adapter::Mono);
  ASSERT_TRUE(twice);
  ASSERT_EQ(twice->width, 1500);
  const int left = (1500 - 1440) / 2, top = (760 - 700) / 2;
  for (int y = 0; y < 350; y += 7)
    for (int x = 0; x < 720; ++x) {
      ASSERT_EQ(twice->at(left + 2 * x + 1, top + 2 * y + 1), monoPicture.at(x, y)) << x << "," << y;
    }
  EXPECT_EQ(twice->at(5, 5), MONO_BLACK);
}

// A turn of the blink hands the window the blinking cells alone; what the window then shows is
// what a whole repaint shows, at any scale and in the colour monitor's 4:3 lines.
TEST_F(MonitorWindowsTest, ATurnOfTheBlinkRepaintsTheBlinkingCellsAsAWholeRepaintWould) {
  MonitorWindows windows;
  windows.fit(3, Phosphor::Green);
  // Block cursors, so that a cell's first and last lines blink too.
  ScreenState mono = screenOf(monochromeSample(), Adapter::Mono);
  mono.cursorStart = 0;
  mono.cursorStop = 13;
  const Console colour = colourSample(40, true);
  ScreenState colourScreen = screenOf(colour, Adapter::Colour);
  colourScreen.cursorStart = 0;
  colourScreen.cursorStop = 7;
  windows.update(mono);
  windows.update(colourScreen);
  windows.update(graphicsStateOf(colour.graphics()));
  SDL_SetWindowSize(windows.window(Adapter::Colour), 1500, 1200);
  SDL_Event event;
  while (SDL_PollEvent(&event)) windows.handle(event);
  windows.draw(0);
  const auto monoLit = windows.windowPixels(Adapter::Mono);
  const auto colourLit = windows.windowPixels(Adapter::Colour);
  ASSERT_TRUE(monoLit && colourLit);
  ASSERT_EQ(colourLit->width, 1500);

  // Where a picture changed between two times, as the bounds of the pixels that differ.
  struct Bounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  };
  auto changed = [](const RgbImage& a, const RgbImage& b) {
    Bounds d;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        if (a.at(x, y) != b.at(x, y)) d = {std::min(d.left, x), std::min(d.top, y), std::max(d.right, x), std::max(d.bottom, y)};
    return d;
  };
  for (const std::uint64_t at : {140u, 270u, 400u}) {
    windows.draw(at);
    const auto monoTurned = windows.windowPixels(Adapter::Mono);
    const auto colourTurned = windows.windowPixels(Adapter::Colour);
    windows.update(mono);
    windows.update(colourScreen);
    windows.draw(at);
    EXPECT_EQ(*monoTurned, *windows.windowPixels(Adapter::Mono)) << "at " << at << " ms";
    EXPECT_EQ(*colourTurned, *windows.windowPixels(Adapter::Colour)) << "at " << at << " ms";
    if (at == 140) {
      // The cursor went off and nothing else changed: the cursor's cell (row 7, column 3) in
      // the monochrome window; in the colour one, row 21, column 2 of 40 at a scale of 2: scan
      // lines 180 to 187 of the picture, each shown 4.8 lines high.
      const Bounds m = changed(*monoLit, *monoTurned);
      EXPECT_EQ(m.left, 2 * 9);
      EXPECT_EQ(m.right, 3 * 9 - 1);
      EXPECT_EQ(m.top, 6 * 14);
      EXPECT_EQ(m.bottom, 7 * 14 - 1);
      const Bounds c = changed(*colourLit, *colourTurned);
      const int left = (1500 - 1440) / 2, top = (1200 - 1152) / 2;
      EXPECT_EQ(c.left, left + 2 * (40 + 16));
      EXPECT_EQ(c.right, left + 2 * (40 + 32) - 1);
      EXPECT_EQ(c.top, top + 864);
      EXPECT_EQ(c.bottom, top + 901);
    }
  }
}

TEST(MonitorPlacement, TheLargestWholeScaleThatFitsCentred) {
  const struct {
    int w, h, scale, x, y;
  } cases[] = {{720, 350, 1, 0, 0}, {1439, 800, 1, 359, 225}, {1440, 700, 2, 0, 0}, {3000, 1100, 3, 420, 25}, {100, 100, 1, -310, -125}};
  for (const auto& c : cases) {
    const Placement p = placePicture(c.w, c.h, 720, 350);
    EXPECT_EQ(p.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(p.rect.x, c.x);
    EXPECT_EQ(p.rect.y, c.y);
  }
}

}  // namespace
}  // namespace ks::monitor
