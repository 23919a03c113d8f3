#pragma once
// Colours in the terminal's own terms: exact RGB where it has true colour, else the nearest
// entry of the 256-colour palette, else the sixteen ANSI colours (which are the PC's own).
#include <string>
#include <string_view>

#include "platform/pc_palette.h"

namespace ks {

enum class ColourDepth { Sixteen, Palette256, TrueColour };

// From the environment: COLORTERM "truecolor" or "24bit" says true colour; a TERM naming
// 256 colours the palette; anything else gets the sixteen.
ColourDepth colourDepthFor(std::string_view colorterm, std::string_view term);

// The nearest PC colour (0-15) to any colour.
int nearestPcColour(Rgb colour);
// The nearest entry of the 256-colour palette's colour cube and grey ramp (16-255); the first
// sixteen are left out because every terminal theme changes them.
int nearestPaletteEntry(Rgb colour);

// The colour of an entry of the 256-colour palette: the first sixteen as the PC's colours (the
// ANSI order: red is 1, blue 4), then the colour cube and the grey ramp as terminals set them.
Rgb paletteColour(int entry);

// The SGR parameters (without ESC [ and m) that set this foreground or background colour.
void appendColourParameters(std::string& out, Rgb colour, bool background, ColourDepth depth);

}  // namespace ks
