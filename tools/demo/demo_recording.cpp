#include "tools/demo/demo_recording.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/ascii_case.h"
#include "platform/backends/headless/headless_pc.h"
#include "platform/backends/headless/key_script.h"
#include "platform/program_end.h"
#include "presenter/demo_file.h"
#include "presenter/presenter.h"

namespace ks::demo {
namespace {

// How long the recording is watched as it plays: a demo that ends has ended long before; a
// looping one is still going round.
constexpr std::chrono::hours WATCHED{1};

// The watch is over: the recording played for the whole time without ending.
struct StillPlaying {};

// The headless keyboard with the instructor's thinking: before the first key of an input the
// clock moves on by its seconds. Once the script is used up, the playback is watched for a time.
class InstructorKeyboard : public Keyboard {
 public:
  // Keeps references to the keyboard and the clock, so both must outlive this object. The total is
  // the number of keys in the whole script.
  InstructorKeyboard(Keyboard& keys, VirtualClock& clock, std::map<std::size_t, int> thinking, std::size_t total)
      : keys_(keys), clock_(clock), thinking_(std::move(thinking)), total_(total) {}
  // Does not look at the watch; only wait and takeTypedAhead can end the playback.
  std::optional<std::string> poll() override { return took(keys_.poll()); }
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) override {
    watch();
    return took(keys_.wait(timeout));
  }
  std::optional<std::string> takeTypedAhead() override {
    watch();
    return took(keys_.takeTypedAhead());
  }
  void flush() override { keys_.flush(); }
  // Also tells recordDemo which message to give when the keys run out.
  bool scriptUsedUp() const { return taken_ >= total_; }

 private:
  // Every key handed over by poll, wait or takeTypedAhead passes here and is counted once; an
  // empty answer is not counted. The clock moves before the key is returned, so the presenter sees
  // the key arrive after the pause.
  std::optional<std::string> took(std::optional<std::string> key) {
    if (!key) return key;
    const auto think = thinking_.find(++taken_);
    if (think != thinking_.end()) clock_.advance(std::chrono::seconds(think->second));
    // Set once, with the last key, and after that key's own thinking time, so the pause does not
    // shorten the watch.
    if (scriptUsedUp() && !watchUntil_) watchUntil_ = clock_.steady() + WATCHED;
    return key;
  }
  // The exception passes up through the presenter to recordDemo.
  void watch() const {
    if (watchUntil_ && clock_.steady() >= *watchUntil_) throw StillPlaying{};
  }
  Keyboard& keys_;
  VirtualClock& clock_;
  std::map<std::size_t, int> thinking_;  // key number (from 1) -> seconds before it
  std::size_t total_ = 0;
  std::size_t taken_ = 0;
  std::optional<std::chrono::milliseconds> watchUntil_;
};

// Binary, so that the CR LF pairs and the closing 1Ah that linesOf looks for arrive unchanged.
std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DemoRecordingError("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeWhole(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // This one test also covers a file that could not be opened, as writing to a failed stream
  // leaves it failed.
  if (!out) throw DemoRecordingError("cannot write " + path.string());
}

// The machine as the front end leaves it for the lesson on drive B, not registered.
void setUpMachine(HeadlessPc& machine, const std::filesystem::path& lesson, const std::string& name) {
  const std::filesystem::path index = std::filesystem::path(lesson).replace_extension(".NDX");
  std::filesystem::path foundIndex = index;
  if (!std::filesystem::exists(foundIndex)) foundIndex = std::filesystem::path(lesson).replace_extension(".ndx");
  writeWhole(machine.drive('B') / (name + ".CBT"), readWhole(lesson));
  writeWhole(machine.drive('B') / (name + ".NDX"), readWhole(foundIndex));
  // The hand-over line the front end writes for the monochrome display with music on.
  const std::string padded = name + std::string(8 - name.size(), ' ');
  writeWhole(machine.drive('A') / "vars2", "\"B:" + padded + ".CBT\",\"A:STUDENTS\",1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n");
  std::string table;
  // The numbers 1 to 56 in two lines of 28, separated by commas.
  for (int n = 1; n <= 56; ++n) table += std::to_string(n) + (n % 28 == 0 ? "\r\n" : ",");
  writeWhole(machine.drive('A') / "ks.vid", table);
  writeWhole(machine.drive('A') / "KSMENU.EXE", "front end");
}

std::string lessonName(const std::filesystem::path& lesson) {
  const std::string name = asciiUppered(lesson.stem().string());
  if (name.empty() || name.size() > 8) throw DemoRecordingError(lesson.string() + " is not a DOS lesson name");
  return name;
}

// The lines of a demo file, without their CR LF and the closing 1Ah.
std::vector<std::string> linesOf(std::string_view bytes) {
  // Without a 1Ah, find gives npos and the whole text is kept.
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  // A CR LF at the very end adds no empty line: "a", CR LF, "b", CR LF gives two lines. A last
  // line without CR LF still counts.
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    lines.emplace_back(bytes.substr(0, end));
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 2);
  }
  return lines;
}

// Playback types each key after an inaudible tone: there is none while a demo is prepared.
bool playedBack(HeadlessPc& machine) {
  return std::ranges::any_of(machine.tones(), [](const PlayedTone& t) { return t.tone.frequency == DEMO_PACE_HZ; });
}

// A demo that ends its lesson leaves the presenter at the leaving screen, waiting for the
// student's Enter under the summary.
bool atLeavingScreen(const HeadlessPc& machine) {
  for (int row = 1; row <= 25; ++row)
    if (machine.row(row).find("You are now leaving the lesson") != std::string::npos) return true;
  return false;
}

}  // namespace

// "12 goto demo{Enter}" becomes 12 seconds and the keys "goto demo{Enter}". Skipped lines still
// count towards the line number, so messages match the script as an editor shows it.
std::vector<ScriptedInput> parseDemoScript(std::string_view script) {
  std::vector<ScriptedInput> inputs;
  int lineNumber = 0;
  std::istringstream lines{std::string(script)};
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    // getline splits at LF only, so a script with CR LF line ends leaves the CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos || line.front() == '#') continue;
    const std::size_t blank = line.find(' ');
    const std::string seconds = line.substr(0, blank);
    // At most five digits, so stoi below cannot overflow.
    const bool digits = !seconds.empty() && seconds.size() <= 5 && std::ranges::all_of(seconds, [](unsigned char c) {
      return std::isdigit(c) != 0;
    });
    // Only the first blank separates. Further ones belong to the keys, and a line that starts with
    // a blank has no seconds and is refused.
    if (!digits || blank == std::string::npos || blank + 1 == line.size()) {
      throw DemoRecordingError("line " + std::to_string(lineNumber) + ": the seconds, one blank and the keys are wanted");
    }
    ScriptedInput input{std::stoi(seconds), line.substr(blank + 1), lineNumber};
    try {
      // Parsed here only for its errors, while the line number is at hand; recordDemo parses the
      // keys again.
      parseKeyScript(input.keys);
    } catch (const std::invalid_argument& error) {
      throw DemoRecordingError("line " + std::to_string(lineNumber) + ": " + error.what());
    }
    inputs.push_back(std::move(input));
  }
  return inputs;
}

RecordedDemo recordDemo(const std::filesystem::path& lesson, const std::vector<ScriptedInput>& script) {
  const std::string name = lessonName(lesson);
  HeadlessPc machine;
  setUpMachine(machine, lesson, name);

  std::map<std::size_t, int> thinking;
  std::size_t total = 0;
  for (const ScriptedInput& input : script) {
    if (input.seconds > 0) thinking[total + 1] = input.seconds;
    total += parseKeyScript(input.keys).size();
    machine.keys(input.keys);
  }
  Pc& base = machine.pc();
  InstructorKeyboard keys(base.keyboard, machine.clock(), std::move(thinking), total);
  Pc pc{base.config, base.console, keys, base.clock, base.speaker, base.dos, base.bios, base.starter, base.serial, base.random};

  bool ended = false;
  try {
    runPresenter(pc);
  } catch (const ScriptExhausted&) {
    ended = keys.scriptUsedUp() && playedBack(machine) && atLeavingScreen(machine);
    if (!ended)
      throw DemoRecordingError(keys.scriptUsedUp() ? "the presenter waited for a key after the script's last one: "
                                                   "the script ends at the demo control, with goto demo and N or L"
                                                 : "the script stopped early");
  } catch (const ProgramEnd& end) {
    throw DemoRecordingError("the presenter stopped with status " + std::to_string(end.status));
  } catch (const ProgramStarted&) {
    ended = true;
  } catch (const StillPlaying&) {
  }

  std::optional<std::filesystem::path> file;
  for (char drive : {'A', 'B'}) {
    const std::filesystem::path candidate = machine.drive(drive) / (name + ".DMO");
    if (std::filesystem::exists(candidate)) file = candidate;
  }
  if (!file) throw DemoRecordingError("the script made no demo file: it prepares one with goto demo, P and a drive");
  RecordedDemo demo;
  demo.bytes = readWhole(*file);
  const std::vector<std::string> lines = linesOf(demo.bytes);
  demo.entries = static_cast<int>(lines.size());
  demo.loops = !lines.empty() && lines.back().starts_with(std::string(DEMO_LOOP_ENTRY) + DEMO_TIME_MARK);
  if (demo.entries == 0) throw DemoRecordingError("the demo file holds no entry");
  if (!playedBack(machine)) {
    throw DemoRecordingError("the lesson ended while the demo was being prepared: the script finishes it at the demo "
                             "control, with goto demo and N or L");
  }
  if (!ended && !demo.loops) throw DemoRecordingError("the recording played for an hour without ending the lesson");
  if (ended && demo.loops) throw DemoRecordingError("the looping recording ended the lesson instead of going round");
  return demo;
}

}  // namespace ks::demo
