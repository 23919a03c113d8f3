#pragma once
// How an attribute byte looks on each kind of display.
#include <cstdint>

#include "platform/pc_palette.h"
#include "platform/console/console.h"

namespace ks {

enum class ScreenLook {
  Colour,      // the colour adapter on a colour monitor
  Greys,       // the colour adapter with colour burst off: brightness only
  Monochrome,  // the monochrome adapter: normal, bright, underline, reverse, blank
};

struct CellLook {
  Rgb foreground;
  Rgb background;
  bool blink = false;
  bool underline = false;
  bool operator==(const CellLook&) const = default;
};

CellLook lookOf(std::uint8_t attribute, ScreenLook look);

// The colour of the frame around the picture.
Rgb borderColour(int border, ScreenLook look);

// The look of an adapter's screen as it is set now.
ScreenLook screenLookOf(Adapter adapter, const AdapterScreen& screen);

}  // namespace ks
