#include "shared/display_settings.h"

#include <array>
#include <string>

#include "platform/error.h"

namespace ks {
namespace {

// The file's order, one member to a field.
constexpr std::array<int DisplaySettings::*, DISPLAY_SETTINGS_FIELDS> FIELDS = {
    &DisplaySettings::activeDisplay,    &DisplaySettings::colourBurst,      &DisplaySettings::horizontalSync,
    &DisplaySettings::verticalSync,     &DisplaySettings::foregroundColour, &DisplaySettings::backgroundColour,
    &DisplaySettings::borderColour,     &DisplaySettings::messageColumn,    &DisplaySettings::musicEnabled,
};

struct FieldRange {
  int low;
  int high;
};

// The values of each field, in the file's order. The message column is 22 or 3 (below).
constexpr std::array<FieldRange, DISPLAY_SETTINGS_FIELDS> RANGES = {{
    {1, 2}, {1, 2}, {MIN_HSYNC, MAX_HSYNC}, {MIN_VSYNC, MAX_VSYNC}, {0, 7}, {0, 7}, {0, 7}, {3, 22}, {0, 1},
}};

constexpr int MONO_MESSAGE_COLUMN = 22;
constexpr int COLOUR_MESSAGE_COLUMN = 3;

// A value outside the table would end the front end in a console error, or reach the presenter
// through the hand-over file: the file is as unreadable as a short one.
void checkRanges(const DisplaySettings& settings) {
  for (std::size_t i = 0; i < FIELDS.size(); ++i) {
    const int value = settings.*FIELDS[i];
    if (value < RANGES[i].low || value > RANGES[i].high)
      throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, std::string(VARS_FILE) + ": field " + std::to_string(i + 1) + " is out of range");
  }
  if (settings.messageColumn != MONO_MESSAGE_COLUMN && settings.messageColumn != COLOUR_MESSAGE_COLUMN)
    throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, std::string(VARS_FILE) + ": the message column is neither 22 nor 3");
}

}  // namespace

DisplaySettings readDisplaySettings(FieldReader& in) {
  DisplaySettings settings;
  for (auto field : FIELDS) settings.*field = in.readInteger();
  checkRanges(settings);
  return settings;
}

void writeDisplaySettings(FieldWriter& out, const DisplaySettings& settings) {
  std::vector<Field> items;
  for (auto field : FIELDS) items.emplace_back(static_cast<double>(settings.*field));
  out.write(items);
}

DisplaySettings readVarsFile(const Dos& dos, std::string_view fileName) {
  FieldReader in = dos.openInput(fileName);
  return readDisplaySettings(in);
}

void writeVarsFile(const Dos& dos, std::string_view fileName, const DisplaySettings& settings) {
  auto out = dos.openOutput(fileName);
  writeDisplaySettings(*out, settings);
  out->close();
}

}  // namespace ks
