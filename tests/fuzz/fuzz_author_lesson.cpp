// Any bytes as a lesson source opened in the Author: it opens (what is not lesson source becomes
// notes and comments); what a save would write opens again as the same source, so a second save
// changes nothing; and a source the Author opened without a note, ended by its eof, makes the
// same lesson once saved.
#include <algorithm>

#include "instructor/author/author_lesson.h"
#include "tests/fuzz/fuzz_input.h"
#include "lesson/lesson_compiler.h"

namespace {

bool endsWithEof(std::string_view source) {
  const ks::lesson::LessonPlan plan = ks::lesson::parseSource(source);
  return std::any_of(plan.records.begin(), plan.records.end(),
                     [](const ks::lesson::RecordStatement& r) { return r.form == ks::lesson::RecordForm::EndOfLesson; });
}

std::optional<ks::lesson::CompiledLesson> compiled(std::string_view source) {
  try {
    return ks::lesson::compile(source);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source = ks::fuzz::textOf(data, size);
  const ks::AuthorLesson lesson = ks::lessonFromSource(source);
  const std::string saved = ks::sourceOf(lesson);
  const ks::AuthorLesson reopened = ks::lessonFromSource(saved);
  ks::fuzz::require(ks::sourceOf(reopened) == saved);
  ks::fuzz::require(reopened.frames.size() == lesson.frames.size());
  if (lesson.notes.empty() && endsWithEof(source)) {
    const std::optional<ks::lesson::CompiledLesson> before = compiled(source);
    if (before) {
      const std::optional<ks::lesson::CompiledLesson> after = compiled(saved);
      ks::fuzz::require(after && after->lesson == before->lesson && after->index == before->index);
    }
  }
  return 0;
}
