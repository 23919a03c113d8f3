/*
 * Brings the monochrome or colour adapter into use and sets its text mode, colours and cursor.
 * Both selections run the same steps over a constant row of start values, which ignore the
 * student's settings; applyColours puts the chosen colours on afterwards. The caller changes the
 * settings and the adapter separately, so the order of its calls matters.
 */
#include "frontend/adapter_switching.h"

#include "screens/screen_writing.h"
#include "platform/machine/equipment.h"

namespace ks {
namespace {

constexpr std::string_view SWITCH_TUNE = "t120l16o3e.cg4";

void setDisplayBits(FrontEnd& frontEnd, std::uint8_t bits) {
  const std::uint8_t equipment = frontEnd.pc.bios.equipment();
  frontEnd.pc.setEquipment(withDisplayBits(equipment, bits));
}

struct AdapterStart {
  int adapter;
  std::uint8_t displayBits;
  int columns;
  int cursorStart;
  int cursorStop;
};

constexpr AdapterStart MONO_START{MONO_ADAPTER, EQUIPMENT_MONOCHROME, 80, 11, 12};
constexpr AdapterStart COLOUR_START{COLOUR_ADAPTER, EQUIPMENT_COLOUR_40, 40, 6, 7};

void selectAdapter(FrontEnd& frontEnd, const AdapterStart& start) {
  Console& console = frontEnd.pc.console;
  // switchMessage reads this to tell which display is being left.
  frontEnd.displays.currentAdapter = start.adapter;
  setDisplayBits(frontEnd, start.displayBits);
  textMode(frontEnd, false);
  setColours(frontEnd, 7, 0, 0);
  console.setWidth(start.columns);
  console.setCursorShape(start.cursorStart, start.cursorStop);
  console.showCursor(false);
}

}  // namespace

void textMode(FrontEnd& frontEnd, bool colourBurst) {
  Console& console = frontEnd.pc.console;
  const bool colourAdapter = console.activeAdapter() == Adapter::Colour;
  const bool inTextMode = !colourAdapter || console.graphics().mode == 0;
  const bool burstNow = console.screen().colourBurst;
  // Off the colour adapter the wanted burst counts as off, whatever was asked. On it, a graphics
  // mode other than 0 goes on to setTextMode even when the burst already matches.
  if (inTextMode && burstNow == (colourAdapter && colourBurst)) return;
  console.setTextMode(colourBurst);
}

void selectMonochrome(FrontEnd& frontEnd) { selectAdapter(frontEnd, MONO_START); }

void selectColour(FrontEnd& frontEnd) { selectAdapter(frontEnd, COLOUR_START); }

void applyColours(FrontEnd& frontEnd) {
  const DisplaySettings& settings = frontEnd.settings;
  // Only 2 turns the burst on; other values leave the mode as it is, off after selectColour.
  if (settings.colourBurst == 2) textMode(frontEnd, true);
  setColours(frontEnd, settings.foregroundColour, settings.backgroundColour, settings.borderColour);
}

void plainScreen(FrontEnd& frontEnd) {
  textMode(frontEnd, false);
  setColours(frontEnd, 7, 0, 0);
}

// Overwrites the settings in memory; callers that want them kept call saveDisplaySettings
// afterwards.
void monoDefaults(FrontEnd& frontEnd) {
  DisplaySettings& settings = frontEnd.settings;
  settings.activeDisplay = 1;
  settings.colourBurst = 1;
  settings.horizontalSync = DEFAULT_HSYNC;
  settings.verticalSync = DEFAULT_VSYNC;
  settings.foregroundColour = 7;
  settings.backgroundColour = 0;
  settings.borderColour = 0;
  settings.messageColumn = 22;
  followForeground(frontEnd);
}

// Call before monoDefaults and the adapter change: it uses the old messageColumn and
// currentAdapter.
void switchMessage(FrontEnd& frontEnd) {
  const int column = frontEnd.settings.messageColumn;
  clearScreen(frontEnd);
  frontEnd.pc.speaker.play(SWITCH_TUNE);
  writeAt(frontEnd, 6, column, "Now we're going to the other display.");
  if (frontEnd.displays.currentAdapter == MONO_ADAPTER)
    writeAt(frontEnd, 7, column, "Please make sure that it's turned on!");
}

}  // namespace ks
