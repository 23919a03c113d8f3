/*
 * Turns a small text file into a list of commands and hands it on. runControlFile opens the file,
 * gets the display ready when it is for pictures, has readControlCommands cut the useful lines
 * into a letter and an argument, then passes the list to the picture or the video commands. The
 * whole list is read before its first command runs.
 */
#include "presenter/graphics/control_file.h"

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "presenter/core/presenter.h"
#include "presenter/graphics/graphics.h"
#include "presenter/video/video_commands.h"

namespace ks {
namespace {

constexpr std::size_t ARGUMENT_SEARCH_END = 5;  // the argument starts within positions 2 to 5

bool isEndLine(std::string_view line) { return line == "E" || line == "e"; }

ControlCommand commandOf(std::string_view line) {
  ControlCommand command{line[0], {}};
  // Blanks after the letter are skipped only up to index 5; further ones stay in the argument. "W
  // 5" gives W and "5", and a bare "W" leaves the argument empty.
  std::size_t start = 1;
  while (start < ARGUMENT_SEARCH_END && start < line.size() && line[start] == ' ') ++start;
  if (start < line.size()) command.argument = std::string(line.substr(start));
  return command;
}

void cannotFind(Presenter& p, const std::string& fileName) {
  p.status.statusRow = ADVANCED_ALERT_ROW;
  p.status.statusMessage = "I can't find control file:" + fileName;
  alert(p);
}

}  // namespace

std::string controlFileName(std::string_view name, char kind) {
  return std::string(name) + ".KS" + static_cast<char>(kind >= 'a' && kind <= 'z' ? kind - 'a' + 'A' : kind);
}

ControlCommandList readControlCommands(FieldReader& file) {
  ControlCommandList list;
  // Running past the end of the file ends the list, whatever came last.
  while (static_cast<int>(list.size()) < MAX_CONTROL_COMMANDS && !file.atEnd()) {
    const std::string line = file.readLine();
    // The empty test must come first: line[0] here and in commandOf needs a character.
    if (line.empty() || line[0] == '*') continue;
    if (isEndLine(line)) break;
    list.push_back(commandOf(line));
  }
  return list;
}

void runControlFile(Presenter& p, char kind, std::string_view name) {
  const std::string fileName = controlFileName(name, kind);
  std::optional<FieldReader> file;
  try {
    // Only the opening is inside the try, so an error while reading goes on to the caller.
    file.emplace(p.pc.dos.openInput(p.names.lessonDrive + fileName));
  } catch (const SystemError&) {
    cannotFind(p, fileName);
    return;
  }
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
