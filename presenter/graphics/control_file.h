#pragma once
// Control files: the small text files an Advanced line names, one command a line, read for the
// pictures (kind G) and for the video disc (kind V).
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class FieldReader;
struct Presenter;

constexpr int MAX_CONTROL_COMMANDS = 50;
// The row of the alerts of the Advanced line, the control files and the video commands.
constexpr int ADVANCED_ALERT_ROW = 24;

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

// Opens the kind's file of this name on lessonDrive, reads and closes it, then shows the
// pictures (G) or hands the list to the video commands (V). A file that cannot be opened gets
// "I can't find control file:" and the name on row 24, and nothing else happens.
void runControlFile(Presenter& p, char kind, std::string_view name);

}  // namespace ks
