#include "lesson/control_commands.h"

#include "platform/dos/dos.h"
#include "platform/ascii_case.h"

namespace ks {
namespace {

constexpr std::size_t ARGUMENT_SEARCH_END = 5;  // the argument starts within positions 2 to 5

bool isEndLine(std::string_view line) { return line == "E" || line == "e"; }

ControlCommand commandOf(std::string_view line) {
  ControlCommand command{line[0], {}};
  std::size_t start = 1;
  while (start < ARGUMENT_SEARCH_END && start < line.size() && line[start] == ' ') ++start;
  if (start < line.size()) command.argument = std::string(line.substr(start));
  return command;
}

}  // namespace

std::string controlFileName(std::string_view name, char kind) {
  return std::string(name) + ".KS" + asciiUpper(kind);
}

ControlCommandList readControlCommands(FieldReader& file) {
  ControlCommandList list;
  // Running past the end of the file ends the list, whatever came last.
  while (static_cast<int>(list.size()) < MAX_CONTROL_COMMANDS && !file.atEnd()) {
    const std::string line = file.readLine();
    if (line.empty() || line[0] == '*') continue;
    if (isEndLine(line)) break;
    list.push_back(commandOf(line));
  }
  return list;
}

}  // namespace ks
