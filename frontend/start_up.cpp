#include "frontend/start_up.h"

#include "frontend/display_settings_file.h"
#include "frontend/displays.h"
#include "platform/machine/equipment.h"
#include "shared/handover_record.h"

namespace ks {
namespace {

constexpr int MAX_HARD_DISK_COUNT = 49;

}  // namespace

void countDrives(FrontEnd& frontEnd) {
  PromptContext& prompt = frontEnd.prompt;
  const Bios& bios = frontEnd.pc.bios;
  prompt.driveCount = std::min(disketteDrivesOf(bios.equipment()), 2);
  if (prompt.driveCount != 1) return;
  const int hardDisks = bios.hardDisks();
  if (hardDisks >= 1 && hardDisks <= MAX_HARD_DISK_COUNT) {
    prompt.driveCount = 2;
    prompt.lessonDriveLetter = "C";
  }
}

void startUp(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::StartUp);
  Console& console = frontEnd.pc.console;
  // Row 25 belongs to the front end, and a function key must arrive as its scan code.
  console.setKeyLine(false);
  for (int k = 1; k <= FUNCTION_KEYS; ++k) console.setKeyText(k, "");
  frontEnd.prompt.fileSubject = "Kestrune program";
  frontEnd.prompt.programDrive.clear();
  // A front end killed while it replaced VARS or vars2 left the new file beside the old one.
  for (std::string_view file : {VARS_FILE, HANDOVER_FILE}) frontEnd.pc.dos.removeLeftovers(std::string(file));
  loadDisplaySettings(frontEnd);
  reconcileDisplays(frontEnd);
  frontEnd.prompt.lessonDriveLetter = "B";
  followForeground(frontEnd);
  countDrives(frontEnd);
}

}  // namespace ks
