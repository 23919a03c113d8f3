// Any bytes as a demo file. Its lines are split as playback splits them, and then the whole
// presenter plays the file on a small lesson: the demo control is reached from the first
// question, R and B run the demo, and ten minutes on the student presses a key and Esc. The run
// ends when the presenter waits for a key the script lacks, ends, or starts the front end;
// anything else escaping is a finding, and so is a run that goes on without asking for a key or
// that lets the clock run on for ever.
//
// Input: a byte for the PC's random number (the key pace), then the demo file.
#include <chrono>
#include <fstream>
#include <string>

#include "platform/backends/headless/headless_pc.h"
#include "platform/dos/dos.h"
#include "platform/program_end.h"
#include "presenter/core/presenter.h"
#include "presenter/demo/demo_entry.h"
#include "presenter/demo/demo_state.h"
#include "shared/handover_record.h"
#include "tests/fuzz/presenter_run.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/handover_records.h"
#include "lesson/lesson_compiler.h"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view LESSON = R"(frame text
1|Welcome
gen
frame question
1|Which animal says meow?
16|cat
29|Right.
51|No.
gen
frame truefalse
1|Cats bark.
19|false
29|Right.
51|No.
gen
frame text
1|The end
eof
)";

void splitEveryLine(std::span<const std::uint8_t> bytes) {
  ks::FieldReader reader(ks::fuzz::copyOf(bytes));
  while (!reader.atEnd()) {
    const std::string line = reader.readLine();
    const ks::DemoEntry entry = ks::splitDemoEntry(line);
    ks::fuzz::require(entry.delay >= 0 && entry.delay <= ks::DEMO_MAX_SECONDS);
    ks::fuzz::require(line.starts_with(entry.keys));
    ks::fuzz::require(entry.keys.find(ks::DEMO_TIME_MARK) == std::string::npos);
  }
}

void play(std::uint8_t pace, std::string_view demo) {
  static const ks::lesson::CompiledLesson lesson = ks::lesson::compile(LESSON);
  ks::HeadlessPc machine;
  ks::fuzz::writeProgramFiles(machine, ks::test::monoHandover());
  ks::lesson::writeLessonFiles(lesson, machine.drive('B') / "ABC.CBT");
  ks::fuzz::writeBytes(machine.drive('B') / "ABC.DMO", demo);
  machine.random().set(pace / 256.0);

  machine.keys("{Enter}goto demo{Enter}RB");
  machine.keyAt(10min, "x");
  machine.keys("{Esc}");
  ks::fuzz::runPresenterBounded(machine);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto input = ks::fuzz::bytesOf(data, size);
  splitEveryLine(input.subspan(1));
  play(input[0], ks::fuzz::textOf(data + 1, size - 1));
  return 0;
}
