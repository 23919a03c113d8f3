/*
 * Sets the screen up in two steps that share the handed-over colours. setUpDisplay selects the
 * adapter, moves the picture if needed and clears; widenForLesson goes to 80 columns and clears
 * again. Both end in clearInTextColours, which leaves the cursor hidden.
 */
#include "presenter/core/presenter.h"
#include "presenter/core/start_up.h"
#include "platform/machine/equipment.h"

namespace ks {
namespace {

constexpr int HORIZONTAL_SYNC_REGISTER = 2;
constexpr int VERTICAL_SYNC_REGISTER = 7;

void selectAdapter(Presenter& p) {
  Console& console = p.pc.console;
  const std::uint8_t equipment = p.pc.bios.equipment();
  if (p.handover.activeDisplay == 1) {
    p.pc.setEquipment(withDisplayBits(equipment, EQUIPMENT_MONOCHROME));
    console.setTextMode(false);
    console.setWidth(80);
    console.setCursorShape(11, 12);
    console.showCursor(true);
    return;
  }
  // Every activeDisplay except 1 comes here, so 3 and up also start at 40 columns.
  p.pc.setEquipment(withDisplayBits(equipment, EQUIPMENT_COLOUR_40));
  console.setTextMode(false);
  console.setWidth(40);
  console.setCursorShape(6, 7);
  console.showCursor(true);
  if (p.handover.colourBurst == 2) console.setTextMode(true);
}

void centrePicture(Presenter& p) {
  // A CRT register takes one byte, so only the low eight bits are kept: 300 would be written as
  // 44.
  p.pc.writeCrtRegister(HORIZONTAL_SYNC_REGISTER, static_cast<std::uint8_t>(p.handover.horizontalSync & 0xFF));
  p.pc.writeCrtRegister(VERTICAL_SYNC_REGISTER, static_cast<std::uint8_t>(p.handover.verticalSync & 0xFF));
}

void clearInTextColours(Presenter& p) {
  Console& console = p.pc.console;
  console.showCursor(false);
  console.setColours(p.handover.foregroundColour, p.handover.backgroundColour, p.handover.borderColour);
  console.clearScreen();
}

}  // namespace

void setUpDisplay(Presenter& p) {
  LocationMark here(p.errors.location, Location::DisplaySetUp);
  selectAdapter(p);
  // Only the colour display with its own centring values is moved; 3 and up are left alone.
  if (p.handover.activeDisplay == 2) centrePicture(p);
  clearInTextColours(p);
}

void widenForLesson(Presenter& p) {
  LocationMark here(p.errors.location, Location::DisplaySetUp);
  // The answer editor adds this margin to fieldCol, so a field at column 1 starts on screen column
  // 2.
  p.screen.textMargin = 1;
  p.pc.console.setWidth(80);
  clearInTextColours(p);
}

}  // namespace ks
