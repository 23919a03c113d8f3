// Any bytes, as a lesson source (first byte even) or as a lesson file and its index (odd; the
// next two bytes give the lesson's length): the Preparer's check gives findings or a source
// line, never a crash.
#include <algorithm>
#include <filesystem>

#include "lesson/lesson_preparation.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

const ks::Dos& emptyCourseDrive() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "ks-fuzz-lesson-check";
    std::filesystem::create_directories(path);
    return path;
  }();
  static const ks::Dos dos({{'B', folder}}, 'B');
  return dos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  if (data[0] % 2 == 0) {
    const ks::PreparedLesson checked = ks::checkSource(ks::fuzz::textOf(data + 1, size - 1), "FUZZ", emptyCourseDrive(), 'B');
    ks::fuzz::require(!checked.sourceError || checked.errorLine > 0);
    return 0;
  }
  const auto files = ks::fuzz::bytesOf(data + 3, size - 3);
  const std::size_t lessonSize = std::min<std::size_t>(files.size(), data[1] | (data[2] << 8));
  const ks::LessonToCheck lesson{files.first(lessonSize), files.subspan(lessonSize), {}, {}, "FUZZ"};
  for (const ks::LessonFinding& finding : ks::checkLesson(lesson, emptyCourseDrive(), 'B'))
    ks::fuzz::require(!finding.text.empty());
  return 0;
}
