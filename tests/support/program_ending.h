#pragma once
// How a program run on the headless PC ended, for scenario tests of either program.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/backends/headless/headless_pc.h"
#include "platform/program_end.h"

namespace ks::test {

struct Ending {
  bool waitingForKey = false;                    // the script ran out: the screen is what it waits on
  std::optional<int> status;                     // the program ended with this status
  std::optional<std::filesystem::path> started;  // it started another program
  ProgramEnvironment environment;                // ... and gave it these variables
};

// Runs a piece of a program until it waits for a key the script does not have, ends, or starts
// another program.
inline Ending runUntilEnding(auto&& body) {
  Ending ending;
  try {
    body();
  } catch (const ScriptExhausted&) {
    ending.waitingForKey = true;
  } catch (const ProgramEnd& end) {
    ending.status = end.status;
  } catch (const ProgramStarted& start) {
    ending.started = start.program;
    ending.environment = start.environment;
  }
  return ending;
}

// The screen as text, one trimmed row a line, for failure messages.
inline std::string screenText(const HeadlessPc& machine) {
  std::string text;
  for (const std::string& line : machine.screenDump()) text += line + "\n";
  return text;
}

}  // namespace ks::test
