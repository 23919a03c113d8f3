#include "shared/display_settings.h"

#include <array>

namespace ks {
namespace {

// The file's order, one member to a field.
constexpr std::array<int DisplaySettings::*, DISPLAY_SETTINGS_FIELDS> FIELDS = {
    &DisplaySettings::activeDisplay,    &DisplaySettings::colourBurst,      &DisplaySettings::horizontalSync,
    &DisplaySettings::verticalSync,     &DisplaySettings::foregroundColour, &DisplaySettings::backgroundColour,
    &DisplaySettings::borderColour,     &DisplaySettings::messageColumn,    &DisplaySettings::musicEnabled,
};

}  // namespace

DisplaySettings readDisplaySettings(FieldReader& in) {
  DisplaySettings settings;
  for (auto field : FIELDS) settings.*field = in.readInteger();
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
