#include "tools/setup/setup_tool.h"

#include <iostream>
#include <optional>

#include "platform/escape_controls.h"
#include "platform/machine/machine_config.h"
#include "tools/setup/machine_setup.h"

namespace ks::setup {
namespace {

constexpr std::string_view USAGE =
    "usage: ks-setup [--home DIR] --bin BUILD_DIR --courses COURSE_DIR\n"
    "  Makes the machine folder DIR (default: $KESTRUNE_HOME, else ~/.local/share/kestrune):\n"
    "  drives A and B, A/KSMENU.EXE, A/KSPLAY.EXE, A/KSREP.EXE and A/KSPREP.EXE linked to\n"
    "  ksmenu, ksplay, ksrep and ksprep of BUILD_DIR, the course in COURSE_DIR copied onto B.\n"
    "  A machine folder that exists\n"
    "  is kept as it is; only a missing or broken program link is made again.\n";

std::optional<SetupRequest> parseArguments(std::span<const std::string_view> args) {
  std::optional<std::filesystem::path> home, binaries, courses;
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    std::optional<std::filesystem::path>* option = args[i] == "--home"      ? &home
                                                   : args[i] == "--bin"     ? &binaries
                                                   : args[i] == "--courses" ? &courses
                                                                            : nullptr;
    if (!option || *option || args[i + 1].empty()) return std::nullopt;
    *option = std::filesystem::path(args[i + 1]);
  }
  if (args.size() % 2 != 0 || !binaries || !courses) return std::nullopt;
  return SetupRequest{home ? *home : defaultMachineHome(), *binaries, *courses};
}

}  // namespace

int runSetupTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  std::optional<SetupRequest> request = parseArguments(args);
  if (!request) {
    err << USAGE;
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
