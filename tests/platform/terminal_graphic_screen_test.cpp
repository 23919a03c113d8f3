// The colour adapter's graphic screens in a terminal: sixel images, block cells, and what the
// terminal says it can draw.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/backends/terminal/graphic_blocks.h"
#include "platform/backends/terminal/graphic_symbols.h"
#include "platform/backends/terminal/picture_writer.h"
#include "platform/backends/terminal/sixel_image.h"
#include "platform/backends/terminal/terminal_capabilities.h"
#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"
#include "platform/pc_palette.h"
#include "tests/platform/support/graphic_picture.h"
#include "tests/platform/support/terminal_model.h"

namespace ks {
namespace {

using test::pictureConsole;

// Reads a sixel image back: the colour register of every pixel, and the registers' colours.
struct DecodedSixel {
  int width = 0, height = 0;
  std::vector<int> pixels;
  std::map<int, Rgb> registers;
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::vector<int> numbersAt(std::string_view s, std::size_t& i) {
  std::vector<int> numbers{0};
  for (; i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';'); ++i) {
    if (s[i] == ';') numbers.push_back(0);
    else numbers.back() = numbers.back() * 10 + (s[i] - '0');
  }
  return numbers;
}

DecodedSixel decodeSixel(std::string_view s) {
  DecodedSixel image;
  EXPECT_EQ(s.substr(0, 2), "\x1bP");
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  std::size_t i = s.find('q') + 1;
  int x = 0, band = 0, colour = 0;
  while (i < s.size() - 2) {
    const char c = s[i++];
    if (c == '"') {
      const auto raster = numbersAt(s, i);
      image.width = raster.at(2);
      image.height = raster.at(3);
      image.pixels.assign(static_cast<std::size_t>(image.width * image.height), -1);
    } else if (c == '#') {
      const auto numbers = numbersAt(s, i);
      colour = numbers[0];
      if (numbers.size() == 5) {
        auto level = [](int percent) { return static_cast<std::uint8_t>((percent * 255 + 50) / 100); };
        image.registers[colour] = Rgb{level(numbers[2]), level(numbers[3]), level(numbers[4])};
      }
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      ++band;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int count = 1;
      char sixel = c;
      if (c == '!') {
        count = numbersAt(s, i)[0];
        sixel = s[i++];
      }
      for (int n = 0; n < count; ++n, ++x)
        for (int bit = 0; bit < 6; ++bit) {
          const int y = band * 6 + bit;
          if (((sixel - '?') >> bit & 1) && x < image.width && y < image.height)
            image.pixels[static_cast<std::size_t>(y * image.width + x)] = colour;
        }
    } else {
      ADD_FAILURE() << "unexpected byte " << int(c);
    }
  }
  return image;
}

TEST(TerminalSixel, TheImageIsThePictureScaledWithThePcColours) {
  const Console console = pictureConsole();
  const GraphicFrame frame = graphicFrame(console.graphics());
  for (const PixelSize size : {PixelSize{320, 240}, PixelSize{640, 480}, PixelSize{1000, 750}}) {
    SCOPED_TRACE(size.width);
    const DecodedSixel image = decodeSixel(sixelImage(frame, size));
    ASSERT_EQ(image.width, size.width);
    ASSERT_EQ(image.height, size.height);
    int wrong = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        if (image.at(x, y) != frame.at(x * 320 / size.width, y * 200 / size.height)) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(image.at(0, 0), 6);                            // brown
    EXPECT_EQ(image.at(size.width - 1, 0), 1);               // blue background
    EXPECT_EQ(image.at(size.width - 1, size.height - 1), 2);  // the green pixel
    // Registers take percentages: within one percent of the colour.
    for (int c = 0; c < 16; ++c) {
      const Rgb want = PC_COLOURS[static_cast<std::size_t>(c)], got = image.registers.at(c);
      EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 3) << c;
    }
  }
}

TEST(TerminalSixel, APlainPictureIsSmall) {
  Console console;
  console.selectAdapter(Adapter::Colour);
  console.setGraphicMode(HIGH_RESOLUTION);
  // One colour a band: a run each, so a few bytes a band whatever the width.
  EXPECT_LT(sixelImage(graphicFrame(console.graphics()), {1280, 960}).size(), 2500u);
}

TEST(TerminalSixel, TheImageIsCentredAboveTheLastRow) {
  struct Case {
    std::optional<PixelSize> window;
    int columns, rows;
    SixelPlacement placement;
  };
  const Case cases[] = {
      {PixelSize{800, 500}, 80, 25, {{640, 480}, 0, 8}},     // 10 x 20 cells: 480 lines above row 25
      {PixelSize{1600, 1000}, 80, 25, {{1280, 960}, 0, 8}},  // at most four times the adapter
      {PixelSize{400, 300}, 40, 15, {{373, 279}, 0, 1}},
      {PixelSize{200, 100}, 20, 5, {{320, 240}, 0, 0}},      // never below one pixel a line
      {std::nullopt, 80, 25, {{512, 384}, 0, 8}},            // 8 x 16 cells taken
      {PixelSize{1920, 600}, 160, 30, {{773, 579}, 0, 47}},  // a wide window: in the middle
  };
  for (const Case& c : cases) {
    const SixelPlacement placement = sixelPlacementFor(c.window, c.columns, c.rows);
    EXPECT_EQ(placement, c.placement) << c.columns << "x" << c.rows << ": " << placement.size.width << "x"
                                      << placement.size.height << " at " << placement.row << "," << placement.column;
  }
}

TEST(TerminalSixel, OnlyTheChangedLinesAreDrawnAgainWhereTheCellsAreKnown) {
  Console console = pictureConsole();
  const GraphicFrame before = graphicFrame(console.graphics());
  console.locate(25, 12);
  console.print("Press [Enter]", LineEnd::Stay);
  const GraphicFrame after = graphicFrame(console.graphics());
  const SixelPlacement placement{{640, 480}, 0, 8};  // cells of 10 x 20 pixels
  EXPECT_EQ(sixelUpdate(after, after, placement, 20), "");
  EXPECT_EQ(sixelUpdate(after, after, placement, 0), "");
  // Scan lines 192-199 are image lines 460-479: from the cell row of line 460 on, row 23.
  const std::string update = sixelUpdate(before, after, placement, 20);
  ASSERT_EQ(update.substr(0, 7), "\x1b[24;9H");
  const DecodedSixel lines = decodeSixel(update.substr(7));
  ASSERT_EQ(lines.width, 640);
  ASSERT_GT(lines.height, 0);
  ASSERT_LE(lines.height, 20);
  int wrong = 0, missed = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 640; ++x) {
      const int source = (460 + y) * 200 / 480;
      if (y < lines.height && lines.at(x, y) != after.at(x / 2, source)) ++wrong;
      if (y >= lines.height && before.at(x / 2, source) != after.at(x / 2, source)) ++missed;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(missed, 0);
  EXPECT_LT(update.size(), sixelImage(after, placement.size).size());
  // Cells of an unknown size, or a picture of another mode: the whole image where it stands.
  for (const GraphicFrame& shown : {before, GraphicFrame{}}) {
    const std::string whole = sixelUpdate(shown, after, placement, shown.width == 0 ? 20 : 0);
    EXPECT_EQ(whole, "\x1b[1;9H" + sixelImage(after, placement.size));
  }
}

TEST(TerminalBlocks, ThePictureFillsA4To3AreaOfHalfCells) {
  const Console console = pictureConsole();
  const GraphicFrame frame = graphicFrame(console.graphics());
  const Picture picture = composeGraphicBlocks(console, frame, {80, 25});
  const BlockArea area = blockAreaOf({80, 25});
  EXPECT_EQ(area.rows, 25);
  EXPECT_EQ(area.columns, 66);
  EXPECT_EQ(area.left, 7);
  const PictureCell& topLeft = picture.at(0, area.left);
  EXPECT_EQ(topLeft.glyph, U'\u2580');
  EXPECT_EQ(topLeft.look.foreground, PC_COLOURS[6]);
  EXPECT_EQ(topLeft.look.background, PC_COLOURS[6]);
  EXPECT_EQ(picture.at(0, area.left + 33).look.foreground, PC_COLOURS[1]);  // the right half
  EXPECT_EQ(picture.at(24, area.left).look.background, PC_COLOURS[1]);      // the lower half
  EXPECT_EQ(picture.at(12, 0).look.background, PC_COLOURS[1]);              // the border: the background
  // A wide terminal keeps 4:3; a narrow one gives up rows.
  EXPECT_EQ(blockAreaOf({200, 30}).columns, 80);
  EXPECT_EQ(blockAreaOf({200, 30}).left, 60);
  // A terminal of no size at all gets nothing drawn, but no fault either.
  EXPECT_EQ(composeGraphicBlocks(console, frame, {0, 0}).cells.size(), 0u);
  EXPECT_EQ(composeGraphicBlocks(console, frame, {1, 1}).cells.size(), 1u);
  const BlockArea narrow = blockAreaOf({40, 25});
  EXPECT_EQ(narrow.columns, 40);
  EXPECT_EQ(narrow.rows, 15);
  EXPECT_EQ(narrow.top, 5);
}

std::string rowText(const Picture& picture, int row) {
  std::string text;
  for (int column = 0; column < picture.size.columns; ++column) {
    const char32_t glyph = picture.at(row, column).glyph;
    text += glyph < 128 ? static_cast<char>(glyph) : '#';
  }
  return text;
}

TEST(TerminalBlocks, TextOnTheGraphicScreenStaysReadable) {
  Console console = pictureConsole();
  console.locate(25, 12);
  console.print("Press [Enter]", LineEnd::Stay);
  console.locate(24, 5);
  console.print("Press Spacebar to Stop/Start ;", LineEnd::Stay);
  const Picture picture = composeGraphicBlocks(console, graphicFrame(console.graphics()), {80, 25});
  EXPECT_NE(rowText(picture, 24).find("Press [Enter]"), std::string::npos) << rowText(picture, 24);
  EXPECT_NE(rowText(picture, 23).find("Press Spacebar to Stop/Start ;"), std::string::npos) << rowText(picture, 23);
  // In the text colour (palette 0's third colour) on the background.
  const std::size_t at = rowText(picture, 24).find("Press");
  EXPECT_EQ(picture.at(24, static_cast<int>(at)).look.foreground, PC_COLOURS[6]);
  EXPECT_EQ(picture.at(24, static_cast<int>(at)).look.background, PC_COLOURS[1]);
}

// A star chart's labels as a picture file has them: white lettering drawn into the memory of
// medium resolution (palette 1, blue background), with nothing on the text screen, so only the
// picture can show them.
Console labelledPicture(const std::vector<std::pair<int, std::string>>& labels) {
  Console drawn;
  drawn.selectAdapter(Adapter::Colour);
  drawn.setGraphicMode(MEDIUM_RESOLUTION);
  drawn.setGraphicColours(1, 1);
  for (const auto& [row, text] : labels) {
    drawn.locate(row, 5);
    drawn.print(text, LineEnd::Stay);
  }
  Console console;
  console.selectAdapter(Adapter::Colour);
  console.setGraphicMode(MEDIUM_RESOLUTION);
  console.setGraphicColours(1, 1);
  console.loadDisplayMemory(drawn.graphics().memory);
  return console;
}

bool inRange(char32_t glyph, char32_t first, char32_t last) { return glyph >= first && glyph <= last; }
bool blockOrBraille(char32_t glyph) {
  return glyph == U' ' || inRange(glyph, U'\u2580', U'\u259F') || inRange(glyph, U'\u2800', U'\u28FF');
}
bool sextantOrWedge(char32_t glyph) { return inRange(glyph, U'\U0001FB00', U'\U0001FB6F'); }

TEST(TerminalSymbols, ALabelsCellsHoldItsShapesInTheTerminalsColours) {
  const Console console = labelledPicture({{10, "ALKAID MIZAR"}});
  const GraphicFrame frame = graphicFrame(console.graphics());
  const BlockArea area = blockAreaOf({80, 25});
  // Text row 10 is scan lines 72-79, cell row 9; its columns 5-16 are pixels 32-127.
  const int row = area.top + 9;
  const int first = area.left + 32 * area.columns / 320, last = area.left + 127 * area.columns / 320;
  const Rgb blue = PC_COLOURS[1];
  const Rgb white = PC_COLOURS[mediumResolutionColours(1, 1)[3]];
  struct Case {
    const char* name;
    SymbolLook look;
  };
  const Case cases[] = {
      {"true colour", {ColourDepth::TrueColour, false}},
      {"256 colours", {ColourDepth::Palette256, false}},
      {"16 colours", {ColourDepth::Sixteen, false}},
      {"a terminal that draws sextants and wedges", {ColourDepth::TrueColour, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GraphicSymbols symbols(c.look);
    const Picture picture = symbols.compose(console, frame, {80, 25});
    // The lettering: in most of its cells a shape in two colours, the lettering's on the sky's,
    // not a cell of one flat colour; and the shapes differ.
    const Rgb ink = white, sky = blue;
    int shaped = 0;
    std::set<char32_t> shapes;
    const auto lightness = [](Rgb colour) { return colour.r + colour.g; };
    for (int column = first; column <= last; ++column) {
      const PictureCell& cell = picture.at(row, column);
      if (cell.glyph == U' ' || cell.glyph == U'\u2588') continue;
      // Where chafa's scaling blends the lettering with the sky a side may be a colour between.
      const int contrast = std::abs(lightness(cell.look.foreground) - lightness(cell.look.background));
      if (contrast * 3 < lightness(ink) - lightness(sky)) continue;
      ++shaped;
      shapes.insert(cell.glyph);
    }
    EXPECT_GE(shaped, (last - first + 1) * 2 / 3);
    EXPECT_GE(shapes.size(), 4u);
    // The rows above and below the label are sky, in the terminal's nearest blue.
    const Rgb shownSky = c.look.depth == ColourDepth::Palette256 ? paletteColour(nearestPaletteEntry(sky)) : sky;
    for (const int empty : {row - 2, row + 2})
      for (int column = area.left; column < area.left + area.columns; ++column)
        EXPECT_EQ(picture.at(empty, column).look.background, shownSky) << empty << "," << column;
    // Only characters the terminal can show, in colours it has.
    bool legacyUsed = false;
    for (int r = area.top; r < area.top + area.rows; ++r)
      for (int column = area.left; column < area.left + area.columns; ++column) {
        const PictureCell& cell = picture.at(r, column);
        legacyUsed = legacyUsed || sextantOrWedge(cell.glyph);
        EXPECT_TRUE(blockOrBraille(cell.glyph) || (c.look.legacySymbols && sextantOrWedge(cell.glyph)))
            << std::hex << static_cast<std::uint32_t>(cell.glyph);
        for (const Rgb colour : {cell.look.foreground, cell.look.background}) {
          if (c.look.depth == ColourDepth::Sixteen) {
            EXPECT_EQ(PC_COLOURS[nearestPcColour(colour)], colour);
          } else if (c.look.depth == ColourDepth::Palette256) {
            EXPECT_EQ(paletteColour(nearestPaletteEntry(colour)), colour);
          }
        }
      }
    EXPECT_EQ(legacyUsed, c.look.legacySymbols);
  }
}

// The rows in which two pictures differ.
std::set<int> rowsChanged(const Picture& before, const Picture& after) {
  std::set<int> rows;
  for (int row = 0; row < after.size.rows; ++row)
    for (int column = 0; column < after.size.columns; ++column)
      if (!(before.at(row, column) == after.at(row, column))) rows.insert(row);
  return rows;
}

TEST(TerminalSymbols, TextStaysTextAndAChangeRewritesOnlyItsRows) {
  const auto chart = [](bool star) {
    std::vector<std::pair<int, std::string>> labels = {{4, "DUBHE"}, {10, "ALKAID MIZAR"}, {18, "PHECDA"}};
    // A star drawn on text row 13: scan lines 96-103, cell row 12.
    if (star) labels.emplace_back(13, "*");
    Console console = labelledPicture(labels);
    console.locate(25, 12);
    console.print("Press [Enter]", LineEnd::Stay);
    return console;
  };
  const Console before = chart(false), after = chart(true);
  for (const ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::Palette256, ColourDepth::Sixteen}) {
    SCOPED_TRACE(static_cast<int>(depth));
    GraphicSymbols symbols({depth, false});
    const Picture shown = symbols.compose(before, graphicFrame(before.graphics()), {80, 25});
    EXPECT_NE(rowText(shown, 24).find("Press [Enter]"), std::string::npos) << rowText(shown, 24);
    // Each cell from its own pixels: the star changes its own row and no other.
    const Picture next = symbols.compose(after, graphicFrame(after.graphics()), {80, 25});
    EXPECT_EQ(rowsChanged(shown, next), (std::set<int>{12}));
    if (depth != ColourDepth::TrueColour) continue;
    // And only that row is written to the terminal.
    PictureWriter writer(depth);
    test::TerminalModel terminal(80, 25);
    terminal.apply(writer.update(shown));
    terminal.rowsWritten.clear();
    terminal.apply(writer.update(next));
    for (int row = 0; row < 25; ++row)
      for (int column = 0; column < 80; ++column)
        ASSERT_EQ(terminal.at(row, column), next.at(row, column)) << row << "," << column;
    EXPECT_EQ(terminal.rowsWritten, (std::set<int>{12}));
  }
}

TEST(TerminalCapabilities, TheAnswersSayWhatTheTerminalDraws) {
  struct Case {
    const char* name;
    std::string_view answers;
    TerminalCapabilities found;
  };
  const std::optional<PixelSize> none;
  const Case cases[] = {
      {"xterm as a VT340", "\x1b[4;500;800t\x1b[?63;1;2;4;6;9;15;22c", {true, PixelSize{800, 500}, none, false, ""}},
      {"xterm, its window size kept to itself", "\x1b[?2;0;480;325S\x1b[?63;1;2;4;6;9;15;16;22;28c",
       {true, PixelSize{480, 325}, none, false, ""}},
      {"the window's size before the largest image", "\x1b[4;500;800t\x1b[?2;0;1000;1000S\x1b[?62;4c",
       {true, PixelSize{800, 500}, none, false, ""}},
      {"the cell's size too", "\x1b[4;500;800t\x1b[6;20;10t\x1b[?62;4c", {true, PixelSize{800, 500}, PixelSize{10, 20}, false, ""}},
      {"no largest image", "\x1b[?2;3;0S\x1b[?62;4c", {true, none, none, false, ""}},
      {"no sixel", "\x1b[?62;1;2;6c", {false, none, none, false, ""}},
      {"only the attributes", "\x1b[?64;4c", {true, none, none, false, ""}},
      {"the Linux console", "\x1b[?6c", {false, none, none, false, ""}},
      {"a key typed before", "a\x1b[4;480;640t\x1b[?62;4c", {true, PixelSize{640, 480}, none, false, ""}},
      {"a zero size", "\x1b[4;0;0t\x1b[?62;4c", {true, none, none, false, ""}},
      {"cut short", "\x1b[?62;4", {false, none, none, false, ""}},
      {"nothing", "", {false, none, none, false, ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseCapabilityAnswers(c.answers), c.found) << c.name;
  EXPECT_TRUE(answersComplete("\x1b[?62;4c"));
  EXPECT_FALSE(answersComplete("\x1b[4;480;640t"));
}

TEST(TerminalCapabilities, ReadingStopsAtTheAttributesOrWhenNothingComes) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string answers = "\x1b[4;480;640t\x1b[?62;4c";
  ASSERT_EQ(::write(ends[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
  // Complete: read without waiting for the timeout, though the pipe stays open.
  EXPECT_EQ(readCapabilityAnswers(ends[0], std::chrono::hours(1)), answers);
  // A terminal that answers nothing: the input ends (or the time runs out) and nothing is found.
  ::close(ends[1]);
  EXPECT_EQ(readCapabilityAnswers(ends[0], std::chrono::hours(1)), "");
  ::close(ends[0]);
  int silent[2];
  ASSERT_EQ(::pipe(silent), 0);
  EXPECT_EQ(readCapabilityAnswers(silent[0], std::chrono::milliseconds(0)), "");
  ::close(silent[0]);
  ::close(silent[1]);
}

}  // namespace
}  // namespace ks
