/*
 * Plays a list of graphics commands. R, B and P only store their text in p.graphics; a D has
 * applyMode check those texts and set the mode before showPicture loads the file into display
 * memory. A wrong setting or a missing picture gives a message and the list goes on. Each way out
 * of runGraphicsCommands calls endGraphics exactly once.
 */
#include <cmath>

#include "platform/dos/number_format.h"
#include "platform/error.h"
#include "presenter/core/presenter.h"
#include "presenter/graphics/graphics.h"
#include "shared/picture_file.h"

namespace ks {
namespace {

constexpr int MAX_BACKGROUND = 15;

// The background of medium resolution: VAL of the setting rounded, or none outside 0 to 15.
std::optional<int> backgroundColour(std::string_view setting) {
  double value = 0;
  try {
    // In the default rounding mode halves go to the even number: 2.5 gives 2, while 15.5 gives 16
    // and is refused below.
    value = std::nearbyint(numberValue(setting));
  } catch (const SystemError&) {
    return std::nullopt;
  }
  if (value < 0 || value > MAX_BACKGROUND) return std::nullopt;
  return static_cast<int>(value);
}

// The mode and colours a D shows its picture in; false, after saying why, when a setting is
// wrong.
bool applyMode(Presenter& p) {
  const GraphicsSettings& settings = p.graphics;
  Console& console = p.pc.console;
  if (settings.resolutionSetting == "m" || settings.resolutionSetting == "M") {
    console.setGraphicMode(MEDIUM_RESOLUTION);
  } else if (settings.resolutionSetting == "h" || settings.resolutionSetting == "H") {
    // High resolution is done here: the background and palette settings are not looked at, so
    // wrong ones give no message.
    console.setGraphicMode(HIGH_RESOLUTION);
    return true;
  } else {
    graphicsMessage(p, "Oops!  Error in resolution");
    return false;
  }
  const std::optional<int> background = backgroundColour(settings.backgroundSetting);
  if (!background) {
    graphicsMessage(p, "Oops!  Error in background color");
    return false;
  }
  if (settings.paletteSetting != "0" && settings.paletteSetting != "1") {
    graphicsMessage(p, "Oops!  Error in the palette");
    return false;
  }
  console.setGraphicColours(*background, settings.paletteSetting == "1" ? 1 : 0);
  return true;
}

// A name without a "." is a file without an extension.
std::string pictureFileName(Presenter& p, std::string_view argument) {
  std::string name = p.names.lessonDrive + std::string(argument);
  // "MAP" becomes "MAP." after the drive. Only the argument is searched for a dot, not the drive
  // text.
  if (argument.find('.') == std::string_view::npos) name += '.';
  return name;
}

std::optional<std::vector<std::uint8_t>> loadable(Presenter& p, std::string_view argument) {
  try {
    return readPictureFile(p.pc.dos, pictureFileName(p, argument));
  } catch (const SystemError&) {
    // An empty result lets showPicture give the message, which names the file without the added
    // dot.
    return std::nullopt;
  }
}

void showPicture(Presenter& p, const std::string& argument) {
  if (!applyMode(p)) return;
  const auto data = loadable(p, argument);
  if (!data) {
    graphicsMessage(p, "Can't find graphic: " + p.names.lessonDrive + argument);
    return;
  }
  p.pc.console.loadDisplayMemory(*data);
  // Keys pressed while the picture came up are not meant for what follows it.
  while (p.pc.keyboard.takeTypedAhead()) {
  }
}

}  // namespace

void runGraphicsCommands(Presenter& p, const ControlCommandList& list) {
  GraphicsSettings& settings = p.graphics;
  for (std::size_t n = 0; n < list.size(); ++n) {
    const ControlCommand& command = list[n];
    switch (command.letter) {
      case 'R': case 'r': settings.resolutionSetting = command.argument; break;
      case 'B': case 'b': settings.backgroundSetting = command.argument; break;
      case 'P': case 'p': settings.paletteSetting = command.argument; break;
      case 'D': case 'd': showPicture(p, command.argument); break;
      case 'W': case 'w':
        // W with E has no time limit and offers no repeat or skip; other arguments are taken as
        // seconds.
        if (command.argument == "E" || command.argument == "e") {
          waitForEnter(p);
          break;
        }
        switch (timedWait(p, command.argument)) {
          case WaitOutcome::GoOn: break;
          // The loop's ++n wraps this largest value round to 0, so the list starts again at its
          // first command. The settings are not reset and keep what the last pass stored.
          case WaitOutcome::Repeat: n = static_cast<std::size_t>(-1); break;
          case WaitOutcome::Skip: endGraphics(p); return;
        }
        break;
      // readControlCommands already stops at a line with E alone, so from there only an E with
      // more text after it arrives here.
      case 'E':
        endGraphics(p);
        return;
      default:
        // With its one letter this text is exactly 37 characters, the width of the message area.
        graphicsMessage(p, std::string("I don't know the Graphic Command: `") + command.letter + "'");
        break;
    }
  }
  endGraphics(p);
}

}  // namespace ks
