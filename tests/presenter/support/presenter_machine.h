#pragma once
// A headless machine for the presenter: the hand-over record and ks.vid on drive A, a lesson
// compiled onto a drive, KSMENU.EXE where the presenter looks for it, the program run on a key
// script, and what a user would see or keep read back afterwards. Things that happen while the
// student presses a key (a diskette put in, a file taken away) are actions tied to that key.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backends/headless/headless_pc.h"
#include "platform/program_end.h"
#include "presenter/core/presenter.h"
#include "presenter/core/start_up.h"
#include "shared/handover_record.h"
#include "tests/support/temp_folder.h"
#include "lesson/lesson_compiler.h"

#include "tests/support/handover_records.h"
#include "tests/support/program_ending.h"

namespace ks::test {

inline constexpr std::string_view ENTER_PICTURE = "\x11\xC4\xC4\xD9";
inline constexpr std::uint8_t MONO_IN_USE = 0x30;
inline constexpr std::uint8_t COLOUR_40_IN_USE = 0x10;
inline constexpr std::uint8_t NORMAL = 0x07;
inline constexpr std::uint8_t REVERSE = 0x70;
inline constexpr std::uint8_t BRIGHT = 0x0F;

// A keyboard that runs an action as the n-th key of the run is taken, before the program sees
// the key: the student swapping diskettes while pressing Enter.
class ActionKeyboard : public Keyboard {
 public:
  explicit ActionKeyboard(Keyboard& keys) : keys_(keys) {}
  void onKey(int n, std::function<void()> action) { actions_[n] = std::move(action); }
  std::optional<std::string> poll() override { return took(keys_.poll()); }
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) override {
    return took(keys_.wait(timeout));
  }
  void flush() override { keys_.flush(); }
  std::optional<std::string> takeTypedAhead() override { return took(keys_.takeTypedAhead()); }
  std::optional<std::string> waitWith(InputLine& line, std::optional<std::chrono::milliseconds> timeout) override {
    return took(keys_.waitWith(line, timeout));
  }

 private:
  std::optional<std::string> took(std::optional<std::string> key) {
    if (!key) return key;
    const auto action = actions_.find(++taken_);
    if (action != actions_.end()) action->second();
    return key;
  }
  Keyboard& keys_;
  std::map<int, std::function<void()>> actions_;
  int taken_ = 0;
};

// How a run of the presenter ended.
class PresenterMachine {
 public:
  explicit PresenterMachine(std::string_view machineConf = "", HandoverRecord record = monoHandover())
      : handover(std::move(record)), machine_(HeadlessPc::withMachineConf(machineConf)), keys_(machine_->pc().keyboard) {
    Pc& base = machine_->pc();
    pc_ = std::make_unique<Pc>(Pc{base.config, base.console, keys_, base.clock, base.speaker, base.dos, base.bios,
                                  base.starter, base.serial, base.random});
    writeFile(machine_->drive('A') / "KSMENU.EXE", "front end");
  }

  HeadlessPc& machine() { return *machine_; }
  Pc& pc() { return *pc_; }
  std::filesystem::path drive(char letter) const { return machine_->drive(letter); }

  // vars2 from `handover` and a ks.vid of the numbers 1 to 56, on drive A (or another).
  void writeProgramFiles(char driveLetter = 'A') {
    writeHandoverFile(machine_->pc().dos, std::string(1, driveLetter) + ":vars2", handover);
    std::string table;
    for (int n = 1; n <= 56; ++n) table += std::to_string(n) + (n % 28 == 0 ? "\r\n" : ",");
    writeFile(machine_->drive(driveLetter) / "ks.vid", table);
  }
  // The lesson compiled as ABC.CBT and ABC.NDX (or another name) onto a drive.
  void writeLesson(std::string_view source, char driveLetter = 'B', std::string_view name = "ABC") {
    ks::lesson::compileToDrive(source, machine_->drive(driveLetter), name);
  }
  // Program files and lesson in place: the machine as the front end leaves it.
  void prepare(std::string_view lessonSource) {
    writeProgramFiles();
    writeLesson(lessonSource);
  }

  void onKey(int n, std::function<void()> action) { keys_.onKey(n, std::move(action)); }

  // Runs the whole program on the keys until it ends or waits for a key the script lacks.
  Ending run(std::string_view keys) {
    machine_->keys(keys);
    return until([this] { runPresenter(pc()); });
  }

  // A presenter whose start-up has run (the lesson open, the first frame not loaded yet).
  Presenter& startedUp() {
    presenter_ = std::make_unique<Presenter>(pc());
    startUp(*presenter_);
    return *presenter_;
  }
  Presenter& presenter() { return *presenter_; }

  // Runs one routine of the presenter on the keys in the same way.
  template <class Routine>
  Ending call(std::string_view keys, Routine routine) {
    machine_->keys(keys);
    return until(routine);
  }

  std::string row(int r) const { return machine_->rowTrimmed(r); }
  // The text from a column to the end of the row, without its trailing blanks.
  std::string from(int r, int column) const {
    const std::string whole = row(r);
    return column <= static_cast<int>(whole.size()) ? whole.substr(static_cast<std::size_t>(column - 1)) : std::string();
  }
  // The column where text first appears on a row (0 when it does not).
  int columnOf(int r, std::string_view text) const {
    const auto at = machine_->row(r).find(text);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  }
  std::uint8_t attribute(int r, int c) const { return machine_->attribute(r, c); }
  const AdapterScreen& screen() const { return machine_->pc().console.screen(); }
  int runState() const { return machine_->pc().bios.runState(); }
  int beeps() const {
    int count = 0;
    for (const PlayedTone& played : machine_->tones())
      if (played.tone.frequency == 800 && played.tone.duration == std::chrono::milliseconds(250)) ++count;
    return count;
  }
  std::string screenText() const { return test::screenText(*machine_); }

  HandoverRecord handover;

 private:
  Ending until(auto&& body) { return runUntilEnding(body); }

  std::unique_ptr<HeadlessPc> machine_;
  ActionKeyboard keys_;
  std::unique_ptr<Pc> pc_;
  std::unique_ptr<Presenter> presenter_;
};

// Lessons of one and of three text frames.
inline constexpr std::string_view ONE_FRAME = R"(frame text
1|Hello
eof
)";

inline constexpr std::string_view THREE_FRAMES = R"(frame text
1|First frame
gen
frame text
1|Second frame
gen
frame text
1|Third frame
eof
)";

}  // namespace ks::test
