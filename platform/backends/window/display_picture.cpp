/*
 * Paints a text or graphics screen into an RGB picture, as the monochrome or the colour display
 * would show it at a given blink phase. The phase is worked out from a time in milliseconds, and
 * untilNextBlink tells how long a painted phase stays right. Between changes of the screen a
 * caller can ask for the blinking cells alone, which are painted over the picture already in the
 * image. The parts painted are appended to an optional list, which is not cleared here.
 */
#include "platform/backends/window/display_picture.h"

#include <algorithm>

#include "platform/console/cell_look.h"
#include "platform/console/crt_centring.h"
#include "platform/console/font_8x14.h"
#include "platform/console/font_8x8.h"
#include "platform/console/graphic_memory.h"

namespace ks::monitor {
namespace {

constexpr int FRAMES_A_SECOND = 60;
constexpr int CURSOR_BLINK_FRAMES = 8;
// Twice the cursor's count, so each change of the characters falls on a change of the cursor;
// untilNextBlink relies on this and counts cursor steps alone.
constexpr int CHARACTER_BLINK_FRAMES = 16;
// The line of a monochrome cell that underlines.
constexpr int UNDERLINE_LINE = 12;
// Characters C0h-DFh (the lines and blocks) carry their eighth dot into the ninth column, so
// that lines drawn with them join; the others leave it blank.
constexpr int JOINING_FIRST = 0xC0;
constexpr int JOINING_LAST = 0xDF;

struct Phosphors {
  Rgb normal;
  Rgb bright;
};
// Indexed by the value of Phosphor, so the rows must stay in the order of that enumeration.
constexpr Phosphors PHOSPHORS[] = {
    {{0x1C, 0xB0, 0x3A}, {0x5C, 0xFF, 0x78}},  // green
    {{0xC0, 0x78, 0x00}, {0xFF, 0xB8, 0x30}},  // amber
    {{0xB4, 0xB4, 0xAC}, {0xFF, 0xFF, 0xF6}},  // white
};

// Whole frames, rounded down: 16 ms is still frame 0 and 17 ms is frame 1.
std::uint64_t frameAt(std::uint64_t milliseconds) { return milliseconds * FRAMES_A_SECOND / 1000; }

// The cell's scan lines that the cursor covers: from start to stop, or, with start below stop,
// from start to the last line and from the first line to stop, as the CRT controllers do.
bool cursorCovers(int line, int start, int stop) {
  if (start <= stop) return line >= start && line <= stop;
  return line >= start || line <= stop;
}

void fill(RgbImage& out, int x, int y, int w, int h, Rgb colour) {
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + w, out.width), bottom = std::min(y + h, out.height);
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column) out.at(column, row) = colour;
}

// Rows and columns count from 1 here, as in the drawing loops. The blink phase is left out on
// purpose: see skipped.
bool cursorAt(const ScreenState& screen, int row, int column) {
  return screen.cursorVisible && screen.cursorRow == row && screen.cursorColumn == column;
}

bool cursorOn(const ScreenState& screen, int row, int column, BlinkPhase blink) {
  return blink.cursor && cursorAt(screen, row, column);
}

// The cursor's cell is painted in the dark phase too, or the cursor of the phase before would stay
// in the picture.
bool skipped(bool blinkingOnly, const Cell& cell, const ScreenState& screen, int row, int column) {
  return blinkingOnly && !(cell.attr & 0x80) && !cursorAt(screen, row, column);
}

// Notes a cell drawn; one that continues the last part on its row joins it. Only what lies
// inside the picture counts.
void noteDrawn(std::vector<PictureArea>* drawn, const RgbImage& out, PictureArea cell) {
  if (!drawn) return;
  const int left = std::max(cell.x, 0), top = std::max(cell.y, 0);
  const int right = std::min(cell.x + cell.w, out.width), bottom = std::min(cell.y + cell.h, out.height);
  if (right <= left || bottom <= top) return;
  cell = {left, top, right - left, bottom - top};
  if (!drawn->empty()) {
    PictureArea& last = drawn->back();
    // Only the last part is compared, which is enough because the cells come from left to right,
    // row by row. Cells 8 wide at x 16 and x 24 become one part 16 wide at x 16.
    if (last.y == cell.y && last.h == cell.h && last.x + last.w == cell.x) {
      last.w += cell.w;
      return;
    }
  }
  drawn->push_back(cell);
}

void noteWhole(std::vector<PictureArea>* drawn, const RgbImage& out) {
  if (drawn) drawn->push_back({0, 0, out.width, out.height});
}

}  // namespace

// Both start lit at time 0. The cursor goes dark at frame 8, reached at 134 ms, and the characters
// at frame 16, reached at 267 ms.
BlinkPhase blinkPhaseAt(std::uint64_t milliseconds) {
  const std::uint64_t frame = frameAt(milliseconds);
  return {(frame / CHARACTER_BLINK_FRAMES) % 2 == 0, (frame / CURSOR_BLINK_FRAMES) % 2 == 0};
}

std::uint64_t untilNextBlink(std::uint64_t milliseconds) {
  const std::uint64_t nextFrame = (frameAt(milliseconds) / CURSOR_BLINK_FRAMES + 1) * CURSOR_BLINK_FRAMES;
  // Rounded up to the first millisecond that lies in the new frame: from 0 the next change is
  // frame 8, at 133.3 ms, so the answer is 134. At 133 ms frameAt still gives 7, and a caller
  // would wake too soon.
  const std::uint64_t at = (nextFrame * 1000 + FRAMES_A_SECOND - 1) / FRAMES_A_SECOND;
  return at > milliseconds ? at - milliseconds : 1;
}

// A level that is neither bright nor normal comes out black, whatever the phosphor.
Rgb phosphorOf(Phosphor phosphor, Rgb monoLevel) {
  const Phosphors& p = PHOSPHORS[static_cast<int>(phosphor)];
  if (monoLevel == MONO_BRIGHT) return p.bright;
  if (monoLevel == MONO_NORMAL) return p.normal;
  return MONO_BLACK;
}

// With blinkingOnly the image must already hold this same screen, since cells that do not blink
// are left as they are; after any other change the whole picture has to be drawn.
void drawMonochrome(const ScreenState& screen, Phosphor phosphor, BlinkPhase blink, RgbImage& out,
                    bool blinkingOnly, std::vector<PictureArea>* drawn) {
  // A new image holds none of the steady cells, so a request for the blinking ones alone becomes a
  // full drawing.
  if (out.width != MONO_WIDTH || out.height != MONO_HEIGHT) {
    out = RgbImage(MONO_WIDTH, MONO_HEIGHT);
    blinkingOnly = false;
  }
  if (!blinkingOnly) noteWhole(drawn, out);
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= MAX_COLUMNS; ++column) {
      // The cells lie MAX_COLUMNS to a row and count from 0, while row and column count from 1.
      const Cell cell = screen.cells[(row - 1) * MAX_COLUMNS + (column - 1)];
      if (skipped(blinkingOnly, cell, screen, row, column)) continue;
      const CellLook look = lookOf(cell.attr, ScreenLook::Monochrome);
      const Rgb ink = phosphorOf(phosphor, look.foreground), paper = phosphorOf(phosphor, look.background);
      const bool inkShown = !look.blink || blink.characters;
      const bool cursor = cursorOn(screen, row, column, blink);
      const auto& glyph = FONT_8X14[cell.ch];
      const bool joins = cell.ch >= JOINING_FIRST && cell.ch <= JOINING_LAST;
      const int x0 = (column - 1) * MONO_CELL_WIDTH, y0 = (row - 1) * MONO_CELL_HEIGHT;
      if (blinkingOnly) noteDrawn(drawn, out, {x0, y0, MONO_CELL_WIDTH, MONO_CELL_HEIGHT});
      for (int line = 0; line < MONO_CELL_HEIGHT; ++line) {
        const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
        // A lit line is ink across the full width, whatever the blink phase, so the underline and
        // the cursor stay while a blinking character is dark.
        const bool lineLit = (look.underline && line == UNDERLINE_LINE) ||
                             (cursor && cursorCovers(line, screen.cursorStart, screen.cursorStop));
        for (int dot = 0; dot < MONO_CELL_WIDTH; ++dot) {
          // The highest bit is the leftmost dot. The ninth dot repeats the lowest bit for the
          // joining characters: a line of FFh lights nine dots in C4h but eight in a letter.
          const bool set = dot < 8 ? (bits & (0x80 >> dot)) != 0 : joins && (bits & 1) != 0;
          out.at(x0 + dot, y0 + line) = lineLit || (set && inkShown) ? ink : paper;
        }
      }
    }
  }
}

// The same contract for blinkingOnly and drawn as drawMonochrome, except that a graphics screen is
// repainted whole. In text mode screen.width must not be zero, as the cell width is divided by it.
void drawColour(const ScreenState& screen, const GraphicsState& graphics,
                const std::array<std::uint8_t, CRT_REGISTERS>& crt, BlinkPhase blink, RgbImage& out,
                bool blinkingOnly, std::vector<PictureArea>* drawn) {
  if (out.width != COLOUR_WIDTH || out.height != COLOUR_HEIGHT) {
    out = RgbImage(COLOUR_WIDTH, COLOUR_HEIGHT);
    blinkingOnly = false;
  }
  const ScreenLook look = screen.colourBurst ? ScreenLook::Colour : ScreenLook::Greys;
  const bool graphic = graphics.mode != TEXT_MODE;
  const int columns = graphic ? (graphics.mode == MEDIUM_RESOLUTION ? 40 : 80) : screen.width;
  const int cellWidth = COLOUR_PICTURE_WIDTH / columns;
  // In medium resolution the border takes the background colour; in high resolution it is black.
  const int border = !graphic ? screen.border : graphics.mode == MEDIUM_RESOLUTION ? graphics.background : 0;
  // The border colour is laid under everything, so it also shows where a shifted picture leaves
  // part of the image uncovered. A blinking repaint must not do this, as it would wipe out the
  // steady cells.
  if (!blinkingOnly) {
    fill(out, 0, 0, out.width, out.height, borderColour(border, look));
    noteWhole(drawn, out);
  }

  const PictureShift shift = shiftOf(crt[2], crt[7]);
  // The shift counts cells, so one column moves the picture twice as many dots at 40 columns as at
  // 80.
  const int left = COLOUR_BORDER_WIDTH + shift.columns * cellWidth;
  const int top = COLOUR_BORDER_LINES + shift.rows * COLOUR_CELL_HEIGHT;
  // A shifted picture can run over the edge of the image; dots that fall outside are dropped.
  auto put = [&out](int x, int y, Rgb colour) {
    if (x >= 0 && y >= 0 && x < out.width && y < out.height) out.at(x, y) = colour;
  };

  if (graphic) {
    if (blinkingOnly) noteWhole(drawn, out);  // nothing blinks there: the frame is drawn whole
    GraphicFrame frame;
    ColourGraphics memory;
    memory.mode = graphics.mode;
    memory.palette = graphics.palette;
    memory.background = graphics.background;
    memory.memory = graphics.memory;
    renderGraphicFrame(memory, frame);
    // Each dot of the frame is repeated to fill the picture's width: a frame half as wide as the
    // picture gives 2. Lines are not repeated.
    const int widen = COLOUR_PICTURE_WIDTH / frame.width;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        Rgb colour = PC_COLOURS[frame.at(x, y) & 0x0F];
        if (look == ScreenLook::Greys) colour = greyOf(colour);
        for (int i = 0; i < widen; ++i) put(left + x * widen + i, top + y, colour);
      }
    }
    // The text cells and the cursor are not drawn over graphics, which is why blinks answers false
    // for such a mode.
    return;
  }

  // Glyphs are eight dots wide, so a cell of 16 gives 2: dots 0 and 1 both show the leftmost bit,
  // dots 14 and 15 the rightmost.
  const int widen = cellWidth / 8;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= screen.width; ++column) {
      // The step from row to row stays MAX_COLUMNS even when the screen shows fewer columns.
      const Cell cell = screen.cells[(row - 1) * MAX_COLUMNS + (column - 1)];
      if (skipped(blinkingOnly, cell, screen, row, column)) continue;
      const CellLook shade = lookOf(cell.attr, look);
      const bool inkShown = !shade.blink || blink.characters;
      const bool cursor = cursorOn(screen, row, column, blink);
      const auto& glyph = FONT_8X8[cell.ch];
      const int x0 = left + (column - 1) * cellWidth, y0 = top + (row - 1) * COLOUR_CELL_HEIGHT;
      if (blinkingOnly) noteDrawn(drawn, out, {x0, y0, cellWidth, COLOUR_CELL_HEIGHT});
      for (int line = 0; line < COLOUR_CELL_HEIGHT; ++line) {
        const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
        const bool lineLit = cursor && cursorCovers(line, screen.cursorStart, screen.cursorStop);
        for (int dot = 0; dot < cellWidth; ++dot) {
          const bool set = (bits & (0x80 >> (dot / widen))) != 0;
          put(x0 + dot, y0 + line, lineLit || (set && inkShown) ? shade.foreground : shade.background);
        }
      }
    }
  }
}

// Tells whether the picture changes with time alone. A visible cursor is enough; otherwise one
// cell with the blink bit will do. Only columns that are drawn count, so a blinking cell left
// beyond the width of a narrow colour screen does not matter, while the monochrome picture always
// shows MAX_COLUMNS.
bool blinks(const ScreenState& screen, bool graphicMode) {
  if (graphicMode) return false;
  if (screen.cursorVisible) return true;
  const int columns = screen.adapter == Adapter::Mono ? MAX_COLUMNS : screen.width;
  for (int row = 0; row < SCREEN_ROWS; ++row)
    for (int column = 0; column < columns; ++column)
      if (screen.cells[static_cast<std::size_t>(row * MAX_COLUMNS + column)].attr & 0x80) return true;
  return false;
}

}  // namespace ks::monitor
