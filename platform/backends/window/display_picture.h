#pragma once
// What each monitor shows, pixel for pixel, from the last state a program sent for its adapter:
// the monochrome display's 720 x 350 dots in 9 x 14 cells in the phosphor's colour, and the
// colour display's 640 x 200 picture (text in 8 x 8 cells, 40 or 80 columns, or the graphic
// modes) inside its border, moved by the CRT controller's sync values. Blinking characters and
// the cursor follow the phases the caller gives, so a picture is the same for the same inputs.
#include <cstdint>
#include <vector>

#include "platform/backends/png/png_image.h"
#include "platform/backends/window/monitor_protocol.h"
#include "platform/pc_palette.h"

namespace ks::monitor {

constexpr int MONO_WIDTH = 720;
constexpr int MONO_HEIGHT = 350;
constexpr int MONO_CELL_WIDTH = 9;
constexpr int MONO_CELL_HEIGHT = 14;

constexpr int COLOUR_PICTURE_WIDTH = 640;
constexpr int COLOUR_PICTURE_LINES = 200;
constexpr int COLOUR_CELL_HEIGHT = 8;
// The border the monitor shows around the picture, in its dots and scan lines; the picture
// moves into it when the sync values move it off the middle.
constexpr int COLOUR_BORDER_WIDTH = 40;
constexpr int COLOUR_BORDER_LINES = 20;
constexpr int COLOUR_WIDTH = COLOUR_PICTURE_WIDTH + 2 * COLOUR_BORDER_WIDTH;
constexpr int COLOUR_HEIGHT = COLOUR_PICTURE_LINES + 2 * COLOUR_BORDER_LINES;
// The colour monitor shows its 200 lines at 4:3: each scan line 2.4 times as high as a dot is
// wide. The window's picture is this size at a scale of 1.
constexpr int COLOUR_SHOWN_WIDTH = COLOUR_WIDTH;
constexpr int COLOUR_SHOWN_HEIGHT = COLOUR_HEIGHT * 12 / 5;


// Where the blinking things stand: characters with the blink bit lit, the cursor shown.
struct BlinkPhase {
  bool characters = true;
  bool cursor = true;
  bool operator==(const BlinkPhase&) const = default;
};

// The phases at a time: of the adapters' 60 frames a second, the cursor is on for 8 and off for
// 8, the blinking characters on for 16 and off for 16.
BlinkPhase blinkPhaseAt(std::uint64_t milliseconds);
// How long from a time until the next change of phase.
std::uint64_t untilNextBlink(std::uint64_t milliseconds);

// The phosphor's dark, normal and bright.
Rgb phosphorOf(Phosphor phosphor, Rgb monoLevel);

// A part of a picture, in its dots and scan lines.
struct PictureArea {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureArea&) const = default;
};

// With `blinkingOnly` only the cells that blink are drawn again (the cursor's and those with
// the blink bit), into a picture drawn before from the same state: a turn of the blink costs
// those few cells, not the screen. `drawn`, when given, gets the parts of the picture drawn:
// the whole picture, or the blinking cells (cells side by side in a row as one part).
void drawMonochrome(const ScreenState& screen, Phosphor phosphor, BlinkPhase blink, RgbImage& out,
                    bool blinkingOnly = false, std::vector<PictureArea>* drawn = nullptr);
void drawColour(const ScreenState& screen, const GraphicsState& graphics,
                const std::array<std::uint8_t, CRT_REGISTERS>& crt, BlinkPhase blink, RgbImage& out,
                bool blinkingOnly = false, std::vector<PictureArea>* drawn = nullptr);

// Whether the picture changes with the blink phase: a blinking character, or the cursor on
// the screen. A monitor with neither need not wake to blink.
bool blinks(const ScreenState& screen, bool graphicMode);

}  // namespace ks::monitor
