// Any bytes as a control file: the reader keeps at most 50 commands and never a comment. Then the
// whole road on the headless PC: a question whose feedback names the file, the pictures it
// asks for made of the same bytes, on the colour display or with the monochrome one in use, a
// short script of a student's keys; the run ends in the presenter's own screens.
//
// Input: a flags byte (bit 0: the monochrome display in use), the number of keys, one byte a
// key, then the control file.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "presenter/graphics/control_file.h"
#include "shared/picture_file.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/presenter_run.h"
#include "tests/support/handover_records.h"
#include "lesson/lesson_compiler.h"

namespace {

constexpr std::size_t MOST_KEYS = 24;
constexpr std::array<std::string_view, 8> KEYS = {"{Enter}", "{Enter}", " ", "r", "s", "S", "x", "{Esc}"};

void checkList(std::string_view bytes) {
  ks::FieldReader reader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  const ks::ControlCommandList list = ks::readControlCommands(reader);
  ks::fuzz::require(list.size() <= ks::MAX_CONTROL_COMMANDS);
  for (const ks::ControlCommand& command : list) ks::fuzz::require(command.letter != '*');
}

std::string_view textOf(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

const ks::lesson::CompiledLesson& lesson() {
  static const ks::lesson::CompiledLesson compiled =
      ks::lesson::compile("frame question\n1|Where is the Plough?\n16|north\n26|G:FUZZ\n29|Right.\ngen\nframe text\n1|End.\neof\n");
  return compiled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto input = ks::fuzz::bytesOf(data, size);
  if (input.size() < 2) return 0;
  const std::uint8_t flags = input[0];
  const std::size_t keyCount = std::min<std::size_t>(input[1] % (MOST_KEYS + 1), input.size() - 2);
  std::string script = "north{Enter}";
  for (std::uint8_t k : input.subspan(2, keyCount)) script += KEYS[k % KEYS.size()];
  const std::string_view control = ks::fuzz::textOf(input.data() + 2 + keyCount, input.size() - 2 - keyCount);
  checkList(control);

  ks::HeadlessPc machine;
  ks::HandoverRecord record = (flags & 1) != 0 ? ks::test::monoHandover() : ks::test::colourHandover();
  record.displaysInstalled = 3;
  ks::fuzz::writeProgramFiles(machine, record);
  const ks::lesson::CompiledLesson& compiled = lesson();
  ks::fuzz::writeBytes(machine.drive('B') / "ABC.CBT", textOf(compiled.lesson));
  ks::fuzz::writeBytes(machine.drive('B') / "ABC.NDX", textOf(compiled.index));
  ks::fuzz::writeBytes(machine.drive('B') / "FUZZ.KSG", control);
  // Every D names a picture: the control file's own bytes make one, and a file with no
  // extension too.
  ks::fuzz::writeBytes(machine.drive('B') / "A", textOf(ks::pictureFileBytes(input)));
  ks::fuzz::writeBytes(machine.drive('B') / "A.PIC", control);
  machine.keys(script);
  ks::fuzz::runPresenterBounded(machine);
  return 0;
}
