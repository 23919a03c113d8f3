/*
 * Settles at start-up which display is used, weighing the adapter in use and those whose memory
 * answers against the display the settings ask for. The probe fills frontEnd.displays first; the
 * branches then cover agreement, a wanted display that isn't fitted, and a real switch. The
 * settings must already be loaded, because activeDisplay picks the branch.
 */
#include "frontend/adapter_switching.h"
#include "frontend/colour_selection.h"
#include "frontend/display_settings_file.h"
#include "frontend/displays.h"
#include "screens/screen_writing.h"
#include "shared/run_state.h"
#include "platform/machine/equipment.h"

namespace ks {
namespace {

void probeDisplays(FrontEnd& frontEnd) {
  const Bios& bios = frontEnd.pc.bios;
  DisplayAdapters& displays = frontEnd.displays;
  // Adds 2 for colour and 1 for monochrome: both answering gives 3, neither gives 0.
  displays.displaysInstalled = static_cast<std::int16_t>((bios.colourMemoryAnswers() ? 2 : 0) + (bios.monoMemoryAnswers() ? 1 : 0));
  displays.currentAdapter = COLOUR_ADAPTER;
  if (bios.colourOnlyModel()) {
    displays.colourOnlyMachine = true;
  } else if (namesMonochrome(bios.equipment())) {
    displays.currentAdapter = MONO_ADAPTER;
  }
}

void pointToF3(FrontEnd& frontEnd) { writeAt(frontEnd, 9, frontEnd.settings.messageColumn, "Press F3 to stop!"); }

void startColour(FrontEnd& frontEnd) {
  applyColours(frontEnd);
  applyCentring(frontEnd);
}

}  // namespace

void reconcileDisplays(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::ReconcileDisplays);
  probeDisplays(frontEnd);
  const int wanted = frontEnd.settings.activeDisplay;
  const int current = frontEnd.displays.currentAdapter;
  const int installed = frontEnd.displays.displaysInstalled;
  const int runState = runStateByte(frontEnd.pc.bios);

  // Tested before the general match below, which would put a monochrome display into 40 columns
  // and apply colours.
  if (current == MONO_ADAPTER && wanted == MONO_ADAPTER) return;
  if (current == wanted) {
    frontEnd.pc.console.setWidth(40);
    startColour(frontEnd);
    return;
  }
  // 2 means only colour memory answered, so monochrome can't be had; the settings are saved here,
  // unlike in the plain switches.
  if (wanted == MONO_ADAPTER && installed == 2) {
    selectColour(frontEnd);
    colourSelection(frontEnd);
    startColour(frontEnd);
    saveDisplaySettings(frontEnd);
    return;
  }
  if (wanted == MONO_ADAPTER) {
    // Colour in use, monochrome wanted: the news stays on the colour display.
    if (runState == 0) {
      switchMessage(frontEnd);
      pointToF3(frontEnd);
    }
    monoDefaults(frontEnd);
    selectMonochrome(frontEnd);
    return;
  }
  if (installed == 1) {
    monoDefaults(frontEnd);
    selectMonochrome(frontEnd);
    saveDisplaySettings(frontEnd);
    return;
  }
  // Colour wanted, monochrome in use: the news stays on the monochrome display.
  if (runState < 2) switchMessage(frontEnd);
  // Run state 1 gets the switch message without this line; 2 and above get neither.
  if (runState == 0) pointToF3(frontEnd);
  selectColour(frontEnd);
  startColour(frontEnd);
}

}  // namespace ks
