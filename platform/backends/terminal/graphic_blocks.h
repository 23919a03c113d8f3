#pragma once
// A graphic screen of the colour adapter in terminal cells: each cell two pixels of a picture
// scaled to 4:3 as the monitor shows it (an upper half block in the top one's colour on the
// bottom one's), and the text written on the graphic screen shown as text where it stands, so
// that prompts stay readable at the reduced resolution.
#include "platform/backends/terminal/picture.h"
#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"

namespace ks {

// The cells of the picture in a terminal of this size: as many rows as fit, and the columns
// that make them 4:3 (a cell is half as wide as it is high).
struct BlockArea {
  int top = 0;
  int left = 0;
  int rows = 0;
  int columns = 0;
};
BlockArea blockAreaOf(TerminalSize size);

// What every picture of a graphic screen in cells shares: the terminal filled with the colour
// around the picture (medium resolution's background, as the monitor's border shows it; black in
// high), and the text written on the graphic screen laid over the cells as text where it stands.
Picture graphicBackdrop(const Console& console, TerminalSize size);
void layGraphicText(Picture& picture, const Console& console, const BlockArea& area);

// The frame is the console's picture, rendered by the caller (a display keeps one).
Picture composeGraphicBlocks(const Console& console, const GraphicFrame& frame, TerminalSize size);

}  // namespace ks
