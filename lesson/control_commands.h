#pragma once
// Control files: the small text files an Advanced line names, one command a line, read for the
// pictures (kind G) and for the video disc (kind V). The presenter runs them; the lesson check
// reads them for the files they name.
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class FieldReader;

constexpr int MAX_CONTROL_COMMANDS = 50;

struct ControlCommand {
  char letter = ' ';     // as written
  std::string argument;  // blanks at its end kept
  bool operator==(const ControlCommand&) const = default;
};

using ControlCommandList = std::vector<ControlCommand>;

// NAME.KSG or NAME.KSV: the kind letter is upper case whatever case the Advanced line used.
std::string controlFileName(std::string_view name, char kind);

// The commands of an open control file: comments ("*") and empty lines skipped, up to an end
// line ("E" or "e" alone), the end of the file or the 50th command.
ControlCommandList readControlCommands(FieldReader& file);

}  // namespace ks
