/*
 * Runs a control file in two stages: its commands are first read whole into a list, then the list
 * is carried out as pictures or video.
 */
#include "presenter/graphics/control_file.h"

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "presenter/core/presenter.h"
#include "presenter/graphics/graphics.h"
#include "presenter/video/video_commands.h"

namespace ks {
namespace {

void cannotFind(Presenter& p, const std::string& fileName) {
  p.status.statusRow = ADVANCED_ALERT_ROW;
  p.status.statusMessage = "I can't find control file:" + fileName;
  alert(p);
}

}  // namespace

void runControlFile(Presenter& p, char kind, std::string_view name) {
  const std::string fileName = controlFileName(name, kind);
  std::optional<FieldReader> file;
  try {
    // Only the opening is guarded; a SystemError raised while reading the commands goes on to the
    // caller.
    file.emplace(p.pc.dos.openInput(p.names.lessonDrive + fileName));
  } catch (const SystemError&) {
    cannotFind(p, fileName);
    return;
  }
  // Asked before reading, so a refusal leaves the list unread and the screen mode unchanged.
  if (kind == 'G' && !prepareGraphicsDisplay(p)) return;
  const ControlCommandList list = readControlCommands(*file);
  file.reset();
  if (kind == 'G') {
    runGraphicsCommands(p, list);
  } else {
    runVideoCommands(p, list);
  }
}

}  // namespace ks
