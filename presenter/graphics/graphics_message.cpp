/*
 * Shows a message at the foot of the graphic screen and holds it until Enter. graphicsMessage
 * clears the two rows below its text, lets waitForEnter write the prompt on the last one, then
 * blanks what was written.
 */
#include "presenter/core/presenter.h"
#include "presenter/graphics/graphics.h"

namespace ks {
namespace {

constexpr int MESSAGE_ROW = 23;
constexpr int PRESS_ENTER_ROW = 25;
constexpr int PRESS_ENTER_COLUMN = 12;

void writeGraphicText(Presenter& p, int row, int column, std::string_view text) {
  Console& console = p.pc.console;
  console.locate(row, column);
  console.print(text, LineEnd::Stay);
}

}  // namespace

void waitForEnter(Presenter& p) {
  // The prompt is not erased here; after a W with E it stays until something else overwrites it.
  writeGraphicText(p, PRESS_ENTER_ROW, PRESS_ENTER_COLUMN, "Press [Enter]");
  for (;;) {
    const std::string key = p.pc.keyboard.waitKey();
    if (key.size() == 1 && key[0] == key::ENTER) return;
    p.pc.speaker.beep();
  }
}

void graphicsMessage(Presenter& p, std::string_view message) {
  const std::string blank37 = blanks(MESSAGE_WIDTH);
  writeGraphicText(p, MESSAGE_ROW, MESSAGE_COLUMN, message);
  writeGraphicText(p, MESSAGE_ROW + 1, MESSAGE_COLUMN, blank37);
  writeGraphicText(p, MESSAGE_ROW + 2, MESSAGE_COLUMN, blank37);
  waitForEnter(p);
  writeGraphicText(p, MESSAGE_ROW, MESSAGE_COLUMN, blank37);
  // The middle row is still blank. The prompt fills columns 12 to 24, inside the 37 blanked from
  // column 2.
  writeGraphicText(p, MESSAGE_ROW + 2, MESSAGE_COLUMN, blank37);
}

}  // namespace ks
