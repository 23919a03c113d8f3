// Any bytes as a video command file, run by the whole presenter from a question's feedback, with
// a player that answers on the line: the end code a second after the string, then a flood of
// other bytes and line errors. Nothing but codes of ks.vid (numbers 1 to 56 here) and the start-up's
// byte 3 may go to the player, and the run must end waiting for a key, never stuck with the
// player: ten minutes on the student presses S.
#include <chrono>
#include <string>

#include "platform/backends/headless/headless_pc.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/presenter_run.h"
#include "tests/support/handover_records.h"
#include "lesson/lesson_compiler.h"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view LESSON = R"(frame question
1|Shall we watch?
16|yes
26|V:CLIP
29|Right.
gen
frame text
1|The end
eof
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ks::lesson::CompiledLesson lesson = ks::lesson::compile(LESSON);
  ks::HeadlessPc machine;
  ks::fuzz::writeProgramFiles(machine, ks::test::monoHandover());
  ks::lesson::writeLessonFiles(lesson, machine.drive('B') / "ABC.CBT");
  ks::fuzz::writeBytes(machine.drive('B') / "CLIP.KSV", ks::fuzz::textOf(data, size));

  ks::HeadlessSerialPort& player = machine.serial();
  const std::uint8_t end[] = {3};
  player.arrive(1s, end);
  const std::vector<std::uint8_t> noise(3000, 'x');
  player.arrive(2s, noise);
  player.lineErrorsAt(3s, 50);
  machine.keys("yes{Enter}");
  machine.keyAt(10min, "S");
  ks::fuzz::runPresenterBounded(machine);

  for (std::uint8_t byte : player.sentBytes()) ks::fuzz::require(byte >= 1 && byte <= 56);
  return 0;
}
