#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/dos/number_format.h"
#include "platform/error.h"
#include "presenter/chain/chain_demo.h"
#include "presenter/chain/chain_file.h"
#include "presenter/chain/chain_state.h"
#include "presenter/core/presenter.h"
#include "presenter/demo/demo_flow.h"

namespace ks {
namespace {

constexpr std::size_t CHAIN_NAME_FROM = 2;   // after "b:"
constexpr std::size_t CHAIN_NAME_LENGTH = 8;
constexpr std::string_view PROGRAM_EXTENSION = ".EXE";
constexpr std::string_view NO_LABEL = "none";
// The chain file's path on this machine, in the environment of the program the lesson chains to.
constexpr std::string_view CHAIN_FILE_VARIABLE = "KESTRUNE_CHAIN_FILE";

// The name part of the Advanced line with every blank removed, as NAME.EXE on the lesson drive.
std::string chainTarget(const Presenter& p, std::string_view command) {
  return p.names.lessonDrive + chainProgramName(command);
}

// The first label, in index order, of the frame that starts at frameStart (its header one record
// either side of it).
std::string frameLabel(const Presenter& p, long frameStart) {
  for (const LabelEntry& entry : p.index.labelTable) {
    if (std::labs(entry.recordNumber - frameStart) <= 1) return entry.label;
  }
  return std::string(NO_LABEL);
}

ChainRecord chainRecordOf(const Presenter& p) {
  ChainRecord record;
  const long frameStart = p.shownSlot().frameStart;
  record.lesson = p.names.lessonFileName;
  record.label = frameLabel(p, frameStart);
  record.frame = numberText(static_cast<double>(frameStart));
  record.record = numberText(static_cast<double>(p.loader.lastFrameStart));
  record.counters = p.stats.counters;
  record.demo = demoUnderway(p);
  return record;
}

// The chain failure handler: the student is told, and the feedback block goes on.
void cannotChain(Presenter& p, const std::string& target) {
  p.status.statusMessage = "Cannot Chain to " + target + " ";
  alert(p);
  pauseThreeSeconds(p);
  clearStatusRowFull(p);
}

}  // namespace

std::string chainProgramName(std::string_view command) {
  std::string name(command.substr(std::min(CHAIN_NAME_FROM, command.size()), CHAIN_NAME_LENGTH));
  std::erase(name, ' ');
  return name + std::string(PROGRAM_EXTENSION);
}

void runChain(Presenter& p, std::string_view command) {
  LocationMark here(p.errors.location, Location::Chain);
  const std::string target = chainTarget(p, command);
  const std::string drive = chainFileDrive(p);
  ProgramEnvironment environment;
  try {
    HandlerInForce chainHandler(p.errors, ErrorHandler::Chain);
    if (!p.pc.dos.exists(target)) throw SystemError(ERR_FILE_NOT_FOUND, target);
    const std::string chainFile = drive + std::string(CHAIN_FILE);
    writeChainFile(p.pc.dos, chainFile, chainRecordOf(p));
    // The next program is told where the file is: the machine may keep it away from the lesson
    // drive (chain_drive), where a program of the course would look for it first.
    environment.emplace_back(std::string(CHAIN_FILE_VARIABLE), p.pc.dos.resolve(chainFile).string());
  } catch (const SystemError&) {
    cannotChain(p, target);
    return;
  }

  // From here the presenter gives up its run: the demo file is closed so that what a preparation
  // recorded is on the disk for the next program, and the lesson file goes with it.
  p.chain.chainDrive = drive;
  p.chain.chainStartUnderway = true;
  closeDemoFile(p);
  closeLessonFile(p);
  try {
    p.pc.startProgram(target, environment);
  } catch (const SystemError&) {
    cannotChain(p, target);
    throw SystemError(ERR_RETURN_WITHOUT_CALL, target + " did not start");
  }
}

}  // namespace ks
