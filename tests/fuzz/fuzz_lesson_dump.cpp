// Any bytes as a lesson file and its index (the first two bytes give the lesson's length):
// the dump is source that compiles back to exactly those bytes.
#include <algorithm>

#include "tests/fuzz/fuzz_input.h"
#include "lesson/lesson_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto files = ks::fuzz::bytesOf(data + 2, size - 2);
  const std::size_t lessonSize = std::min<std::size_t>(files.size(), data[0] | (data[1] << 8));
  const auto lesson = files.first(lessonSize);
  const auto index = files.subspan(lessonSize);
  const ks::lesson::CompiledLesson compiled = ks::lesson::compile(ks::lesson::dump(lesson, index));
  ks::fuzz::require(std::equal(compiled.lesson.begin(), compiled.lesson.end(), lesson.begin(), lesson.end()));
  ks::fuzz::require(std::equal(compiled.index.begin(), compiled.index.end(), index.begin(), index.end()));
  return 0;
}
