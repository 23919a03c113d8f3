// Any bytes as a lesson source opened in the Author: it opens (what is not lesson source becomes
// notes and comments), and what a save would write opens again as the same source, so a second
// save changes nothing.
#include "instructor/author/author_lesson.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ks::AuthorLesson lesson = ks::lessonFromSource(ks::fuzz::textOf(data, size));
  const std::string saved = ks::sourceOf(lesson);
  const ks::AuthorLesson reopened = ks::lessonFromSource(saved);
  ks::fuzz::require(ks::sourceOf(reopened) == saved);
  ks::fuzz::require(reopened.frames.size() == lesson.frames.size());
  return 0;
}
