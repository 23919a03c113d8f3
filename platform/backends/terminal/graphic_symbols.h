#pragma once
// A graphic screen of the colour adapter in terminal cells of symbols, chosen by libchafa: in
// each cell the block, braille (and, where the terminal draws them itself, sextant and wedge)
// character whose shape best fits the cell's pixels, in the two colours that fit them, so that
// lines, shapes and large lettering keep their form at 80 x 25 where half blocks blur them. The
// picture fills the same 4:3 area as block cells, and the text written on the graphic screen is
// laid over it as text. Each cell is chosen from its own pixels alone (no error diffusion, no
// contrast stretched over the whole picture), so a change to part of the screen changes only the
// cells over it and only those rows are written again.
#include <memory>

#include "platform/backends/terminal/picture.h"
#include "platform/backends/terminal/terminal_colours.h"
#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"

namespace ks {

struct SymbolLook {
  ColourDepth depth = ColourDepth::TrueColour;
  // The sextants and wedges of Unicode's legacy computing block, which few fonts have: only for
  // terminals that draw them themselves.
  bool legacySymbols = false;
};

class GraphicSymbols {
 public:
  explicit GraphicSymbols(SymbolLook look);
  ~GraphicSymbols();
  GraphicSymbols(const GraphicSymbols&) = delete;
  GraphicSymbols& operator=(const GraphicSymbols&) = delete;

  // The frame is the console's picture, rendered by the caller (a display keeps one).
  Picture compose(const Console& console, const GraphicFrame& frame, TerminalSize size);

 private:
  struct Canvas;
  SymbolLook look_;
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace ks
