/*
 * Leaves the graphic screen for text on the display in use, then redraws the frame. The choice
 * rests on the same activeDisplay value that prepareGraphicsDisplay tested.
 */
#include "presenter/core/presenter.h"
#include "presenter/graphics/graphics.h"
#include "platform/machine/equipment.h"

namespace ks {
namespace {

constexpr int MONOCHROME_IN_USE = 1;

void textColours(Presenter& p) {
  p.pc.console.setColours(p.handover.foregroundColour, p.handover.backgroundColour, p.handover.borderColour);
}

void backToMonochrome(Presenter& p) {
  Console& console = p.pc.console;
  // The notice goes out before the equipment bits change, while output still reaches the colour
  // display.
  console.locate(24, MESSAGE_COLUMN);
  console.print(blanks(MESSAGE_WIDTH), LineEnd::Stay);
  console.locate(25, MESSAGE_COLUMN);
  // The 34 characters and 3 trailing blanks fill MESSAGE_WIDTH, overwriting whatever stood there.
  console.print("Now look at the monochrome monitor   ", LineEnd::Stay);
  p.pc.setEquipment(withDisplayBits(p.pc.bios.equipment(), EQUIPMENT_MONOCHROME));
  console.setTextMode(false);
  console.setWidth(80);
  console.setCursorShape(12, 13);
  console.showCursor(true);
  textColours(p);
  console.clearScreen();
}

void backToColourText(Presenter& p) {
  Console& console = p.pc.console;
  console.setTextMode(true);
  textColours(p);
  console.clearScreen();
  // The frame comes back at the width it was shown in.
  console.setWidth(p.graphics.textColumns);
}

}  // namespace

void endGraphics(Presenter& p) {
  if (p.handover.activeDisplay == MONOCHROME_IN_USE) {
    backToMonochrome(p);
  } else {
    backToColourText(p);
  }
  // Both ways back clear the screen, so the frame has to be drawn anew.
  showFrame(p);
}

}  // namespace ks
