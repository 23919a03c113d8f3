/*
 * Decides whether pictures can be shown and, where needed, moves output from the monochrome to the
 * colour display. A machine already in colour passes straight through, and one with only a
 * monochrome display is refused with an alert. Otherwise a key decides: Enter switches the
 * display, S declines. The text width is saved on entry, since endGraphics needs it later.
 */
#include "presenter/core/presenter.h"
#include "presenter/core/screen_texts.h"
#include "presenter/graphics/graphics.h"
#include "platform/machine/equipment.h"

namespace ks {
namespace {

constexpr int FIRST_PROMPT_ROW = 23;
constexpr int MONOCHROME_ONLY = 1;
constexpr int MONOCHROME_IN_USE = 1;
constexpr int COLOUR_IN_USE = 2;
constexpr int HORIZONTAL_SYNC_REGISTER = 2;
constexpr int VERTICAL_SYNC_REGISTER = 7;

void writePromptLines(Presenter& p) {
  const int column = p.screen.textMargin + 1;
  writeAt(p, FIRST_PROMPT_ROW, column, "Look at other monitor for graphics", LineEnd::Stay);
  writeAt(p, FIRST_PROMPT_ROW + 1, column, std::string(PRESS_ENTER_TEXT) + " to continue", LineEnd::Stay);
  writeAt(p, FIRST_PROMPT_ROW + 2, column, "Or press `S' to skip graphics", LineEnd::Stay);
}

void clearPromptLines(Presenter& p) {
  for (int row = FIRST_PROMPT_ROW; row <= FIRST_PROMPT_ROW + 2; ++row) {
    // clearStatusRowFull blanks whichever row statusRow names, so it is stepped through 23, 24 and
    // 25 and is left at 25.
    p.status.statusRow = row;
    clearStatusRowFull(p);
  }
}

// The prompts stay on the monochrome display while the colour one shows the pictures.
void switchToColour(Presenter& p) {
  p.pc.setEquipment(withDisplayBits(p.pc.bios.equipment(), EQUIPMENT_COLOUR_40));
  // The mask keeps the low byte of the handover value: 300 would go out as 44.
  p.pc.writeCrtRegister(HORIZONTAL_SYNC_REGISTER, static_cast<std::uint8_t>(p.handover.horizontalSync & 0xFF));
  p.pc.writeCrtRegister(VERTICAL_SYNC_REGISTER, static_cast<std::uint8_t>(p.handover.verticalSync & 0xFF));
  p.pc.console.setGraphicMode(MEDIUM_RESOLUTION);
}

}  // namespace

bool prepareGraphicsDisplay(Presenter& p) {
  // Must come before any mode change, while the console still has the frame's width.
  p.graphics.textColumns = p.pc.console.width();
  if (p.handover.displaysInstalled == MONOCHROME_ONLY) {
    p.status.statusRow = ADVANCED_ALERT_ROW;
    p.status.statusMessage = "No graphics on monochrome monitor";
    alert(p);
    return false;
  }
  if (p.handover.activeDisplay == COLOUR_IN_USE) return true;
  if (p.handover.activeDisplay == MONOCHROME_IN_USE) writePromptLines(p);
  for (;;) {
    // An extended key arrives as a longer string, so it fails both tests and beeps.
    const std::string key = p.pc.keyboard.waitKey();
    if (key == "s" || key == "S") {
      clearPromptLines(p);
      return false;
    }
    if (key.size() == 1 && key[0] == key::ENTER) {
      switchToColour(p);
      return true;
    }
    p.pc.speaker.beep();
  }
}

}  // namespace ks
