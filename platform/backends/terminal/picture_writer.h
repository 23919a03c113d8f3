#pragma once
// Turns pictures into the bytes a terminal needs: only the cells that changed since the last
// picture, with the fewest cursor moves and colour changes, the cursor put back afterwards.
// The caller sends the whole result in one write.
#include <optional>
#include <string>

#include "platform/backends/terminal/picture.h"
#include "platform/backends/terminal/terminal_colours.h"

namespace ks {

// How the terminal is told the cursor's shape.
enum class CursorShapes {
  Decscusr,      // CSI n SP q, as xterm and its followers take it
  LinuxConsole,  // CSI ? n c of the Linux console
};

// What an erase (ED, EL, ECH) leaves in the terminal's cells.
enum class Erase {
  // Blanks in the terminal's own default colours: blank cells are written as spaces.
  DefaultColours,
  // Blanks in the pen's background colour (background colour erase, as xterm, tmux and the
  // Linux console do): a run of blank cells in one look is erased in that look.
  BackgroundColour,
};

class PictureWriter {
 public:
  explicit PictureWriter(ColourDepth depth, CursorShapes shapes = CursorShapes::Decscusr,
                         Erase erase = Erase::DefaultColours)
      : depth_(depth), shapes_(shapes), erase_(erase) {}

  // The bytes that change what the terminal shows into this picture.
  std::string update(const Picture& next);
  // The terminal shows something unknown (after a resize, a suspension, another program): the
  // next update draws every cell.
  void invalidate();

 private:
  struct Position {
    int row = 0;
    int column = 0;
  };
  // What the terminal shows before the cells are drawn.
  enum class Start { Unknown, Shown, Cleared };

  // blank: the look the screen is cleared to, for Start::Cleared.
  std::string render(const Picture& next, Start start, const CellLook& blank = {});
  void drawRow(std::string& out, const Picture& next, const Picture* before, int row);
  void drawCell(std::string& out, const Picture& next, int row, int column);
  void moveTo(std::string& out, const Picture& next, int row, int column);
  bool fillGap(std::string& out, const Picture& next, int row, int from, int column);
  void setPen(std::string& out, const CellLook& look);
  void placeCursor(std::string& out, const Picture& next);
  void hideCursor(std::string& out);

  ColourDepth depth_;
  CursorShapes shapes_;
  Erase erase_;
  std::optional<Picture> shown_;
  std::optional<CellLook> pen_;
  std::optional<Position> at_;
  std::optional<bool> cursorShown_;
  std::optional<CursorLook> cursorLook_;
};

}  // namespace ks
