#pragma once
// A program ends by throwing one of these; main (or a test) catches it. They do not derive from
// std::exception, so no handler of the system can swallow an ending by mistake.
#include <filesystem>

#include "platform/program_starter.h"

namespace ks {

// The program ends for good (to the operating system) with this exit status.
struct ProgramEnd {
  int status = 0;
};

// Ctrl-C or Ctrl-Break: the program stops as an interrupted program does.
struct ProgramInterrupted {};

// A program start in place of the running one, as seen by a starter that does not replace the
// process (the headless PC records it and ends the run this way).
struct ProgramStarted {
  std::filesystem::path program;
  ProgramEnvironment environment;  // what the started program was given besides
};

}  // namespace ks
