/*
 * Works out the text width, highlight colour and fallback look from the shared settings;
 * brightForeground is a stored copy, so code that changes foregroundColour must refresh it.
 */
#include "screens/screens.h"

#include "screens/screen_writing.h"

namespace ks {

int screenColumns(const Screens& screens) {
  if (screens.columns != 0) return screens.columns;
  return screens.settings.activeDisplay == 1 ? 80 : 40;
}

void followForeground(Screens& screens) { screens.brightForeground = screens.settings.foregroundColour + 8; }

void plainTextSettings(Screens& screens) {
  DisplaySettings& settings = screens.settings;
  settings.foregroundColour = 7;
  settings.backgroundColour = 0;
  // The value followForeground would give: 7 + 8.
  screens.brightForeground = 15;
  settings.messageColumn = 1;
  setColours(screens, 7, 0);
}

}  // namespace ks
