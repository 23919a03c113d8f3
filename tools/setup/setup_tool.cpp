/*
 * Turns the words of the command line into a machine or a classroom set-up and prints the outcome.
 * runSetupTool parses the options, fills in defaults for those left out, and calls setUpClassroom
 * when --classroom was given, otherwise setUpMachine. Notes go to the output stream and failures
 * to the error stream, with control characters escaped.
 */
#include "tools/setup/setup_tool.h"

#include <iostream>
#include <optional>
#include <system_error>

#include "platform/escape_controls.h"
#include "platform/machine/machine_config.h"
#include "programs/command_line.h"
#include "tools/setup/classroom_setup.h"
#include "tools/setup/machine_setup.h"

namespace ks::setup {
namespace {

struct Arguments {
  std::optional<std::filesystem::path> home, binaries, courses, classroom, passphraseFile;
  // Without --bin and --courses: the programs beside this one and the sample course they came with.
  std::filesystem::path programs() const { return binaries ? *binaries : programFolder(); }
  // The default follows programs(), so giving --bin alone also changes where the sample course is
  // looked for.
  std::filesystem::path course() const { return courses ? *courses : sampleCourseBeside(programs()); }
};

// Reads the words in pairs of option and value. An unknown option, one given twice or an empty
// value yields nullopt, as does a last word without a partner: "--home" alone never enters the
// loop and is caught by the odd count after it.
std::optional<Arguments> parseArguments(std::span<const std::string_view> args) {
  Arguments parsed;
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    std::optional<std::filesystem::path>* option = args[i] == "--home"              ? &parsed.home
                                                   : args[i] == "--bin"             ? &parsed.binaries
                                                   : args[i] == "--courses"         ? &parsed.courses
                                                   : args[i] == "--classroom"       ? &parsed.classroom
                                                   : args[i] == "--passphrase-file" ? &parsed.passphraseFile
                                                                                    : nullptr;
    if (!option || *option || args[i + 1].empty()) return std::nullopt;
    *option = std::filesystem::path(args[i + 1]);
  }
  if (args.size() % 2 != 0) return std::nullopt;
  // A machine folder or a classroom, not both; a passphrase only for a classroom.
  if (parsed.classroom ? parsed.home.has_value() : parsed.passphraseFile.has_value()) return std::nullopt;
  return parsed;
}

int runClassroomSetup(const Arguments& args, std::ostream& out, std::ostream& err) {
  try {
    const ClassroomReport report = setUpClassroom({*args.classroom, args.programs(), args.course(), args.passphraseFile});
    for (const auto& note : report.notes) out << escapeControls(note) << "\n";
    // Filled only for a new classroom without a passphrase file. It needs no escaping, being made
    // of lower-case letters, digits and hyphens.
    if (report.madeUpPassphrase)
      out << "The class passphrase is: " << *report.madeUpPassphrase << "\n"
          << "It is shown only this once: write it down. ks-setup --classroom DIR --passphrase-file FILE sets another.\n";
    return 0;
  } catch (const SetupError& error) {
    err << "ks-setup: " << escapeControls(error.what()) << "\n";
    return 1;
  }
}

}  // namespace

// For programs in /usr/bin this tries /usr/share/kestrune/courses. If that is not a folder, or
// cannot be examined, the answer is courses inside the programs folder, which is not checked here.
std::filesystem::path sampleCourseBeside(const std::filesystem::path& programs) {
  const std::filesystem::path installed = (programs / ".." / INSTALLED_COURSE).lexically_normal();
  std::error_code error;
  return std::filesystem::is_directory(installed, error) ? installed : programs / "courses";
}

int runSetupTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  const std::optional<Arguments> parsed = parseArguments(args);
  if (!parsed) {
    err << SETUP_TOOL_USAGE;
    return 2;
  }
  if (parsed->classroom) return runClassroomSetup(*parsed, out, err);
  // instructorPrograms is not given and so keeps its default of true: a machine made this way gets
  // the instructor's programs too.
  const SetupRequest request{parsed->home ? *parsed->home : defaultMachineHome(), parsed->programs(), parsed->course()};
  try {
    // Notes and errors quote folder names and link targets: outside bytes, escaped for the terminal.
    for (const auto& note : setUpMachine(request).notes) out << escapeControls(note) << "\n";
    return 0;
  } catch (const SetupError& error) {
    err << "ks-setup: " << escapeControls(error.what()) << "\n";
    return 1;
  }
}

}  // namespace ks::setup
