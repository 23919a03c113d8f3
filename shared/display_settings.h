#pragma once
// The front end's display settings, kept in the file VARS on the program drive: one line of nine
// integers. The presenter receives them through the hand-over record.
#include <string_view>

#include "platform/dos/dos.h"

namespace ks {

constexpr std::string_view VARS_FILE = "VARS";
constexpr int DEFAULT_HSYNC = 44;
constexpr int DEFAULT_VSYNC = 28;
constexpr int MIN_HSYNC = 41;
constexpr int MAX_HSYNC = 46;
constexpr int MIN_VSYNC = 25;
constexpr int MAX_VSYNC = 31;
constexpr int DISPLAY_SETTINGS_FIELDS = 9;

// The members start as the initial VARS delivered with the system: monochrome, music on.
struct DisplaySettings {
  int activeDisplay = 1;       // 1 monochrome adapter, 2 colour adapter
  int colourBurst = 1;         // 1 picture without colour, 2 colour picture
  int horizontalSync = DEFAULT_HSYNC;  // CRT controller register 2
  int verticalSync = DEFAULT_VSYNC;    // CRT controller register 7
  int foregroundColour = 7;
  int backgroundColour = 0;
  int borderColour = 0;
  int messageColumn = 22;
  int musicEnabled = 1;

  bool operator==(const DisplaySettings&) const = default;
};

// The nine fields in order; what follows them is ignored. Fewer than nine raise 62, a value
// outside its field's range 5.
DisplaySettings readDisplaySettings(FieldReader& in);
// One line: the nine integers separated by commas, CR LF.
void writeDisplaySettings(FieldWriter& out, const DisplaySettings& settings);

// The whole file: open, read or write, close. Raises the file errors (53, 70, 71, 62...).
DisplaySettings readVarsFile(const Dos& dos, std::string_view fileName);
void writeVarsFile(const Dos& dos, std::string_view fileName, const DisplaySettings& settings);

}  // namespace ks
