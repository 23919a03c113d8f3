#pragma once
// A headless machine for the front end: VARS on drive A, the run-state byte and the displays as
// a scenario wants them, the program run on a key script, and what a user would see or keep
// read back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/front_end.h"
#include "platform/backends/headless/headless_pc.h"
#include "platform/program_end.h"
#include "tests/support/temp_folder.h"

#include "tests/support/program_ending.h"

namespace ks::test {

inline constexpr std::string_view MONO_VARS = "1,1,44,28,7,0,0,22,1\r\n\x1a";
inline constexpr std::uint8_t MONO_IN_USE = 0x30;
inline constexpr std::uint8_t COLOUR_IN_USE = 0x10;

// How a run of the front end ended.
class FrontEndMachine {
 public:
  explicit FrontEndMachine(std::string_view machineConf = "", std::optional<std::string_view> vars = MONO_VARS)
      : machine_(HeadlessPc::withMachineConf(machineConf)) {
    if (vars) writeFile(machine_->drive('A') / "VARS", *vars);
  }

  HeadlessPc& machine() { return *machine_; }
  const HeadlessPc& machine() const { return *machine_; }
  Pc& pc() { return machine_->pc(); }

  void setRunState(std::uint8_t value) { pc().bios.setRunState(value); }
  void setEquipmentDisplay(std::uint8_t bits) {
    pc().setEquipment(static_cast<std::uint8_t>((pc().bios.equipment() & ~0x30) | bits));
  }

  // Runs the whole program on the keys until it ends or waits for a key the script lacks.
  Ending run(std::string_view keys) {
    machine_->keys(keys);
    return until([this] { runFrontEnd(pc()); });
  }

  // Runs one routine of the front end in the same way.
  template <class Routine>
  Ending call(FrontEnd& frontEnd, std::string_view keys, Routine routine) {
    machine_->keys(keys);
    return until([&] { routine(frontEnd); });
  }

  std::string row(int r) const { return machine_->rowTrimmed(r); }
  std::string rowOf(Adapter adapter, int r) const {
    const AdapterScreen& screen = machine_->screen(adapter);
    std::string text;
    for (int c = 1; c <= screen.width; ++c) text += static_cast<char>(screen.at(r, c).ch);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The text starting at a column, up to the end of the row without its trailing blanks.
  std::string from(int r, int column) const {
    const std::string whole = row(r);
    return column <= static_cast<int>(whole.size()) ? whole.substr(column - 1) : std::string();
  }
  // The column where text first appears on a row (0 when it does not).
  int columnOf(int r, std::string_view text) const {
    const auto at = machine_->row(r).find(text);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  }
  std::uint8_t attribute(int r, int c) const { return machine_->attribute(r, c); }
  std::string vars() const { return readFile(machine_->drive('A') / "VARS"); }
  int runState() const { return machine_->pc().bios.runState(); }
  int beeps() const {
    int count = 0;
    for (const PlayedTone& played : machine_->tones())
      if (played.tone.frequency == 800 && played.tone.duration == std::chrono::milliseconds(250)) ++count;
    return count;
  }
  std::string screenText() const { return test::screenText(*machine_); }

 private:
  Ending until(auto&& body) { return runUntilEnding(body); }

  std::unique_ptr<HeadlessPc> machine_;
};

// Screen text of the code page: the Enter picture and the box characters spelled out.
inline constexpr std::string_view ENTER = "\x11\xC4\xC4\xD9";

}  // namespace ks::test
