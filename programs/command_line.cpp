/*
 * Answers help and version requests and refuses words the program does not take, before the
 * program proper starts. A returned status means that the program should end with it, and nothing
 * means that it should go on. The overload on the standard streams collects the text through the
 * other one and writes it out with stdio. The help text also names the manual, which is looked for
 * relative to the running binary.
 */
#include "programs/command_line.h"

#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <system_error>

#include "platform/escape_controls.h"
#include "platform/machine/machine_config.h"

#ifndef KS_VERSION
#define KS_VERSION "unknown"
#endif
#ifndef KS_SOURCE_MANUAL
#define KS_SOURCE_MANUAL ""
#endif
#ifndef KS_INSTALLED_MANUAL
// Relative to the folder above the one that holds the binary.
#define KS_INSTALLED_MANUAL "share/doc/kestrune/manual/README.md"
#endif

namespace ks {
namespace {

// A lone "-" is no option and passes as an ordinary word, while "--" does count as one here.
bool isOption(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

// Compares whole words, so an option written with "=value" is known only if it is listed in just
// that form.
bool known(const ProgramInfo& program, std::string_view word) {
  for (std::string_view option : program.options)
    if (option == word) return true;
  return false;
}

void writeHelp(const ProgramInfo& program, std::ostream& out) {
  if (program.usage.empty()) {
    out << "usage: " << program.name << "\n";
  } else {
    out << program.usage;
  }
  out << "\n" << program.description << "\n\n"
      << "  --help     this help\n"
      << "  --version  the version of Kestrune this program belongs to\n\n";
  if (program.machineFolder) {
    const char* set = std::getenv("KESTRUNE_HOME");
    // A KESTRUNE_HOME that is set but empty is reported as not set.
    out << "Machine folder: " << escapeControls(defaultMachineHome().string())
        << (set && *set ? " (from KESTRUNE_HOME)" : " (the default; KESTRUNE_HOME is not set)") << "\n";
  }
  out << "Manual: " << escapeControls(manualPage().string()) << "; man " << program.name << "\n";
}

int refuse(const ProgramInfo& program, std::string_view why, std::ostream& err) {
  err << program.name << ": " << escapeControls(why) << "\n"
      << "Try '" << program.name << " --help' for more information.\n";
  return STATUS_COMMAND_LINE;
}

}  // namespace

std::optional<int> answerCommandLine(const ProgramInfo& program, int argc, const char* const* argv,
                                     std::ostream& out, std::ostream& err) {
  // Help and the version come first, whatever else the line holds.
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") break;
    if (word == "--help" || word == "-h") {
      writeHelp(program, out);
      return 0;
    }
    if (word == "--version") {
      out << program.name << " (Kestrune) " << KS_VERSION << "\n";
      return 0;
    }
  }
  // Reached only when no help or version was asked for before a "--", so those words need not be
  // in program.options.
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const std::string quoted = "'" + std::string(word) + "'";
    if (program.usage.empty() && isOption(word)) return refuse(program, "unknown option " + quoted + " (it takes no arguments)", err);
    if (program.usage.empty()) return refuse(program, "takes no arguments: " + quoted, err);
    // Must come before the option test, which would refuse "--" itself. A program without usage
    // lines never gets here, as it has already refused the word.
    if (word == "--") break;
    if (isOption(word) && !known(program, word)) return refuse(program, "unknown option " + quoted, err);
  }
  return std::nullopt;
}

// Without <iostream>: its standard streams cost every program a good part of its start, which
// for a program started with no words at all (KSPLAY, started by KSMENU) buys nothing.
std::optional<int> answerCommandLine(const ProgramInfo& program, int argc, const char* const* argv) {
  if (argc <= 1) return std::nullopt;
  std::ostringstream out, err;
  const std::optional<int> status = answerCommandLine(program, argc, argv, out, err);
  std::fputs(out.str().c_str(), stdout);
  std::fputs(err.str().c_str(), stderr);
  return status;
}

// The link /proc/self/exe leads to the binary itself, however it was started. If it can't be read
// the path is empty, and manualPage then looks relative to the current folder.
std::filesystem::path programFolder() {
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : binary.parent_path();
}

std::filesystem::path manualPage() {
  // With the default setting, a binary in /opt/k/bin gives
  // /opt/k/share/doc/kestrune/manual/README.md.
  const std::filesystem::path installed = (programFolder().parent_path() / KS_INSTALLED_MANUAL).lexically_normal();
  std::error_code error;
  if (std::filesystem::exists(installed, error)) return installed;
  const std::filesystem::path source = KS_SOURCE_MANUAL;
  if (!source.empty() && std::filesystem::exists(source, error)) return source;
  // With neither page present the installed path is still returned, so the help has a place to
  // name.
  return installed;
}

}  // namespace ks
