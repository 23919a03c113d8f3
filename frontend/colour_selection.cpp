/*
 * Presets the colours of the colour display, asks the monitor question and goes on to the choice
 * of colours unless colourBurst came back as 1. The results stay in the shared settings.
 */
#include "frontend/colour_selection.h"

namespace ks {
namespace {
constexpr int HSYNC_REGISTER = 2;
constexpr int VSYNC_REGISTER = 7;
}  // namespace

void applyCentring(FrontEnd& frontEnd) {
  frontEnd.settings.messageColumn = 3;
  // Only the low byte reaches the register: 300 would arrive as 44.
  frontEnd.pc.writeCrtRegister(HSYNC_REGISTER, static_cast<std::uint8_t>(frontEnd.settings.horizontalSync & 0xFF));
  frontEnd.pc.writeCrtRegister(VSYNC_REGISTER, static_cast<std::uint8_t>(frontEnd.settings.verticalSync & 0xFF));
}

void colourSelection(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::ColourSelection);
  DisplaySettings& settings = frontEnd.settings;
  settings.activeDisplay = 2;
  settings.foregroundColour = 7;
  settings.backgroundColour = 1;
  settings.borderColour = 1;
  settings.messageColumn = 3;
  followForeground(frontEnd);
  monitorQuestion(frontEnd);
  if (settings.colourBurst == 1) return;
  colourSelectionScreen(frontEnd);
}

}  // namespace ks
