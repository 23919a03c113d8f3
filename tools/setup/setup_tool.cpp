/*
 * Turns the command line into a SetupRequest, runs setUpMachine and prints its notes.
 * parseArguments fills in whatever was not given, and an empty result from it means a wrong
 * command line, answered with the usage text and status 2. A SetupError gives status 1.
 */
#include "tools/setup/setup_tool.h"

#include <iostream>
#include <optional>
#include <system_error>

#include "platform/escape_controls.h"
#include "platform/machine/machine_config.h"
#include "programs/command_line.h"
#include "tools/setup/machine_setup.h"

namespace ks::setup {
namespace {

std::optional<SetupRequest> parseArguments(std::span<const std::string_view> args) {
  std::optional<std::filesystem::path> home, binaries, courses;
  // Words are taken in pairs of option and value; an odd last word is not reached here and is
  // refused after the loop.
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    std::optional<std::filesystem::path>* option = args[i] == "--home"      ? &home
                                                   : args[i] == "--bin"     ? &binaries
                                                   : args[i] == "--courses" ? &courses
                                                                            : nullptr;
    // Refuses an unknown option, one given twice and an empty value.
    if (!option || *option || args[i + 1].empty()) return std::nullopt;
    *option = std::filesystem::path(args[i + 1]);
  }
  if (args.size() % 2 != 0) return std::nullopt;
  // Without --bin and --courses: the programs beside this one and the sample course they came with.
  const std::filesystem::path programs = binaries ? *binaries : programFolder();
  return SetupRequest{home ? *home : defaultMachineHome(), programs, courses ? *courses : sampleCourseBeside(programs)};
}

}  // namespace

std::filesystem::path sampleCourseBeside(const std::filesystem::path& programs) {
  // For programs in /usr/bin this gives /usr/share/kestrune/courses. A folder that cannot be
  // examined counts as absent, and courses/ beside the programs is returned without checking that
  // it exists.
  const std::filesystem::path installed = (programs / ".." / INSTALLED_COURSE).lexically_normal();
  std::error_code error;
  return std::filesystem::is_directory(installed, error) ? installed : programs / "courses";
}

int runSetupTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  std::optional<SetupRequest> request = parseArguments(args);
  if (!request) {
    err << SETUP_TOOL_USAGE;
    return 2;
  }
  try {
    // Notes and errors quote folder names and link targets: outside bytes, escaped for the terminal.
    for (const auto& note : setUpMachine(*request).notes) out << escapeControls(note) << "\n";
    return 0;
  } catch (const SetupError& error) {
    err << "ks-setup: " << escapeControls(error.what()) << "\n";
    return 1;
  }
}

}  // namespace ks::setup
