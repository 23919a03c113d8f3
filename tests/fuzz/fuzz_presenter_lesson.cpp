// Any bytes as a lesson and its index on drive B, with good program files on drive A, and a short
// script of a student's keys: the presenter ends in its own messages and prompts, whatever the
// lesson holds. Its run ends when the script runs out, when the program ends or when it starts
// the front end; anything else escaping is a finding, and so is a run that goes on without
// asking for a key (libFuzzer's -timeout) or that lets the clock run on for ever.
//
// Input: a flags byte (bit 0: the colour display at 40 columns; bit 1: a one-drive machine), the
// number of keys, one byte a key, two bytes giving the lesson's length, the lesson, the index.
#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/backends/headless/headless_pc.h"
#include "platform/program_end.h"
#include "presenter/core/presenter.h"
#include "shared/handover_record.h"
#include "tests/fuzz/presenter_run.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/handover_records.h"

namespace {

constexpr std::size_t MOST_KEYS = 48;

// The keys a student presses on a lesson, and the commands typed into an answer field.
constexpr std::array<std::string_view, 32> KEYS = {
    "{Enter}", "{Enter}",  "{Enter}", "a",         "b",      "c",          "y",           "n",
    "t",       "f",        "1",       "2",         "{PgUp}", "{PgDn}",     "{Home}",      "{End}",
    "{Esc}",   "{F1}",     "{Bksp}",  "{Left}",    "{Right}", "{Del}",     "{Ins}",       " ",
    "HINT",    "goto x{Enter}", "goto end{Enter}", "quit{Enter}", "rt{Enter}", "!{Enter}", "Paris{Enter}",
    "goto quiz{Enter}"};

ks::HandoverRecord handoverFor(std::uint8_t flags) {
  ks::HandoverRecord record = (flags & 1) != 0 ? ks::test::colourHandover() : ks::test::monoHandover();
  record.driveCount = (flags & 2) != 0 ? 1 : 2;
  return record;
}

void writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto input = ks::fuzz::bytesOf(data, size);
  if (input.size() < 4) return 0;
  const std::uint8_t flags = input[0];
  const std::size_t keyCount = std::min<std::size_t>({input[1] % (MOST_KEYS + 1), input.size() - 2});
  std::string script;
  for (std::uint8_t k : input.subspan(2, keyCount)) script += KEYS[k % KEYS.size()];
  input = input.subspan(2 + keyCount);
  if (input.size() < 2) return 0;
  const std::size_t lessonSize = std::min<std::size_t>(input.size() - 2, input[0] | (input[1] << 8));
  const auto files = input.subspan(2);

  ks::HeadlessPc machine;
  ks::fuzz::writeProgramFiles(machine, handoverFor(flags));
  writeBytes(machine.drive('B') / "ABC.CBT", files.first(lessonSize));
  writeBytes(machine.drive('B') / "ABC.NDX", files.subspan(lessonSize));

  machine.keys(script);
  ks::fuzz::runPresenterBounded(machine);
  return 0;
}
